// A normal battle played from the game's own scene data as it comes: ten legend turrets with
// two weapons each at a high stage. The turrets kill most enemies soon after they appear, so
// only a few are alive at a time (the counters give the averages of enemies and bullets
// alive); held_battle_bench keeps a fixed number of enemies on the field instead.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/scene/scene_files.h"
#include "engine/core/scene/world.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/log.h"
#include "engine/store/store.h"
#include "game/core/constant.h"
#include "game/core/game_manager.h"
#include "game/enemy/enemy.h"
#include "game/turret/bullet.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;
constexpr int SAMPLE_EVERY = 16;  // frames between two counts of what is alive

struct Battle {
  std::unique_ptr<engine::Store> store = engine::Store::InMemory();
  std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
  engine::SceneFiles files;

  explicit Battle(int turrets) {
    engine::Store::SetCurrent(store.get());
    engine::SetLogSink([](engine::LogLevel, std::string_view) {});
    store->SetInt(game::Constant::NormalStageData, 800);
    store->SetInt(game::Constant::PlayerLevelData, 1);
    store->SetInt(game::Constant::PlayerMaxTurretCountData, turrets);
    store->SetInt(game::Constant::LegendTurretCountData, turrets);
    for (int i = 0; i < turrets; ++i) {
      const std::string n = std::to_string(i);
      store->SetInt(std::string(game::Constant::LegendTurretNumberData) + n, 1);  // two guns
      store->SetFloat(std::string(game::Constant::LegendTurretPosXData) + n,
                      -4.0f + 2.0f * (i % 5));
      store->SetFloat(std::string(game::Constant::LegendTurretPosZData) + n, i < 5 ? -1.5f : 1.5f);
      store->SetInt(std::string(game::Constant::LegendTurretHealthData) + n, 1000000);
    }
    // Strong, sturdy turrets: waves keep coming and dying for the whole measurement.
    store->SetInt(game::Constant::AttributeTurretHealthData, 100);
    store->SetInt(std::string(game::Constant::LegendTurretAttackData) + "1", 150);
    world->Random().Seed(7);
    auto* physics = world->AddSystem<engine::PhysicsSystem>();
    const engine::DataReport report = files.Open(*world, SCRAPLINE_BENCH_DATA_DIR);
    if (!report.Ok()) std::fprintf(stderr, "%s\n", report.Message().c_str());
    files.Project().ApplyCollisions(*physics);
    world->Scenes().LoadSceneNow("MainScene");
    world->Step(FRAME);
    if (game::GameManager* gm = game::GameManager::instance.Get()) gm->StartNormalBattle();
    for (int i = 0; i < 300; ++i) world->Step(FRAME);  // five seconds: waves are out
  }
  ~Battle() {
    world.reset();
    engine::Store::SetCurrent(nullptr);
    engine::SetLogSink(nullptr);
  }
};

void BM_BusyBattleFrame(benchmark::State& state) {
  Battle battle(static_cast<int>(state.range(0)));
  double enemies = 0, bullets = 0, samples = 0, mostEnemies = 0;
  int frame = 0;
  for (auto _ : state) {
    battle.world->Step(FRAME);
    if (++frame % SAMPLE_EVERY == 0) {
      state.PauseTiming();
      const auto alive = static_cast<double>(battle.world->FindWithTag("Enemy").size());
      enemies += alive;
      mostEnemies = std::max(mostEnemies, alive);
      bullets += static_cast<double>(battle.world->FindComponents<game::Bullet>().size());
      samples += 1;
      state.ResumeTiming();
    }
  }
  if (samples > 0) {
    state.counters["enemies"] = enemies / samples;
    state.counters["most_enemies"] = mostEnemies;
    state.counters["bullets"] = bullets / samples;
  }
  state.counters["stage"] =
      static_cast<double>(engine::Store::Current().GetInt(game::Constant::NormalStageData));
  state.counters["entities"] = static_cast<double>(battle.world->EntityCount());
  state.counters["frames_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BusyBattleFrame)->Arg(10)->Unit(benchmark::kMicrosecond);

}  // namespace
