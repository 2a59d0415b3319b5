// A normal battle played from the game's own scene data as it comes: ten legend turrets with
// two weapons each at a high stage. The turrets kill most enemies soon after they appear, so
// only a few are alive at a time (the counters give the averages of enemies and bullets
// alive); held_battle_bench keeps a fixed number of enemies on the field instead.
#include <benchmark/benchmark.h>

#include "battle_fixture.h"
#include "engine/core/scene/world.h"
#include "engine/store/store.h"
#include "game/core/constant.h"

namespace {

// Two rows of five, 2 apart, either side of the field's middle.
glm::vec2 TwoRows(int i) {
  return {-4.0f + 2.0f * static_cast<float>(i % 5), i < 5 ? -1.5f : 1.5f};
}

void BM_BusyBattleFrame(benchmark::State& state) {
  bench::BattleFixture battle(static_cast<int>(state.range(0)), TwoRows);
  battle.StartNormalBattle();
  for (int i = 0; i < 300; ++i) {
    battle.world->Step(bench::FRAME);  // five seconds: waves are out
  }
  bench::AliveCounts alive;
  for (auto _ : state) {
    battle.world->Step(bench::FRAME);
    alive.AfterFrame(state, *battle.world);
  }
  alive.Report(state);
  state.counters["stage"] =
      static_cast<double>(engine::Store::Current().GetInt(game::Constant::NormalStageData));
  state.counters["entities"] = static_cast<double>(battle.world->EntityCount());
  state.counters["frames_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BusyBattleFrame)->Arg(10)->Unit(benchmark::kMicrosecond);

}  // namespace
