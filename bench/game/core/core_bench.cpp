#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/scene/world.h"
#include "engine/store/store.h"
#include "game/core/currency.h"
#include "game/core/format.h"
#include "game/core/object_pool.h"

namespace {

class PooledNumber : public engine::Component {
  SCRAPLINE_COMPONENT(PooledNumber)
};

// A label refresh: the stage text and a one-decimal value.
void BM_FormatStageAndValue(benchmark::State& state) {
  int stage = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(game::Format("STAGE {0}-{1}", stage / 9 + 1, stage % 9 + 1));
    benchmark::DoNotOptimize(game::Format("{0:F1}", static_cast<float>(stage) * 0.37f));
    ++stage;
  }
}
BENCHMARK(BM_FormatStageAndValue);

// The worst request of the largest pool (a boss's 100 damage numbers): 99 busy members
// scanned before the free one.
void BM_PoolRequestNearlyFull(benchmark::State& state) {
  engine::World world;
  engine::Entity* templ = world.CreateTemplate("DamageText");
  templ->AddComponent<PooledNumber>();
  game::ObjectPool<PooledNumber> pool;
  const int size = static_cast<int>(state.range(0));
  pool.Pool(*templ, size);
  for (int i = 0; i + 1 < size; ++i) {
    pool.pooledObjects[static_cast<size_t>(i)]->SetActive(true);
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(pool.GetPooledComponent());
  }
}
BENCHMARK(BM_PoolRequestNearlyFull)->Arg(10)->Arg(70)->Arg(100);

// One enemy death pays coins and gems through the ceiling rule.
void BM_CreditCoinAndGem(benchmark::State& state) {
  std::unique_ptr<engine::Store> store = engine::Store::InMemory();
  for (auto _ : state) {
    game::Credit(*store, game::Currency::Coin, 17);
    game::Credit(*store, game::Currency::Gem, 1);
  }
}
BENCHMARK(BM_CreditCoinAndGem);

}  // namespace
