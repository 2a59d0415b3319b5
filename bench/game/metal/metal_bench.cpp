// Metal production writes one store key per creator per fixed step. With 50 creators at 50
// fixed steps a second that is 2500 writes a second; these measure one fixed step of it on
// a store backed by a file, its commits batched by Tick as the game runs them (every quarter
// second of simulated time). Files go to $SCRAPLINE_BENCH_DIR, else the temporary folder.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/scene/world.h"
#include "engine/platform/log.h"
#include "engine/store/store.h"
#include "game/core/constant.h"
#include "game/core/game_manager.h"
#include "game/metal/metal_manager.h"
#include "game/metal/turret_metal_creator.h"
#include "game/progression/relic_manager.h"

namespace {
namespace fs = std::filesystem;

constexpr int CREATORS = 50;
constexpr float STEP = 0.02f;

fs::path BenchFile(const std::string& name) {
  const char* dir = std::getenv("SCRAPLINE_BENCH_DIR");
  const fs::path folder = dir != nullptr ? fs::path(dir) : fs::temp_directory_path();
  fs::path path = folder / ("scrapline_bench_" + name + ".db");
  for (const char* suffix : {"", "-wal", "-shm"}) {
    fs::remove(path.string() + suffix);
  }
  return path;
}

game::RelicLevelHandler* RelicLevel(engine::World& world, std::string_view key, float maxValue) {
  auto* level = world.CreateEntity(std::string(key))->AddComponent<game::RelicLevelHandler>();
  level->dataKey = std::string(key);
  level->maxValue = maxValue;
  level->maxLevel = 10;
  return level;
}

// The game-manager object, the two relics production reads, and CREATORS bought creators.
void RunProduction(benchmark::State& state, const std::string& scene) {
  engine::SetLogSink([](engine::LogLevel, std::string_view) {});
  const fs::path path = BenchFile(scene);
  {
    engine::StoreOpenResult opened = engine::Store::Open(path.string());
    engine::Store& store = *opened.store;
    engine::Store::SetCurrent(&store);
    store.SetInt(game::Constant::MetalCreatorCountData, CREATORS);
    store.SetInt(game::Constant::RelicLuckyCloverData, 3);
    for (int i = 0; i < CREATORS; ++i) {
      store.SetFloat(game::Constant::Indexed(game::Constant::MetalCreatorPosXData, i), 0.1f * i);
    }
    store.Flush();
    {
      engine::World world;
      engine::Entity* creator = world.CreateTemplate("Creator");
      creator->SetTag("Creator");
      creator->AddComponent<game::TurretMetalCreator>();
      world.BeginDeferHooks();
      engine::Entity* holder = world.CreateEntity("GameManager");
      holder->AddComponent<game::GameManager>();
      holder->AddComponent<game::MetalManager>()->metalCreatorPrefab = {"Creator", creator};
      world.EndDeferHooks();
      auto relics = [](engine::World& w, std::string&) {
        auto* manager = w.CreateEntity("Relics")->AddComponent<game::RelicManager>();
        manager->relicLevels.resize(static_cast<size_t>(game::Relic::Count));
        manager->relicLevels[static_cast<size_t>(game::Relic::VersatileKey)] =
            RelicLevel(w, game::Constant::RelicVersatileKeyData, 50.0f);
        manager->relicLevels[static_cast<size_t>(game::Relic::LuckyClover)] =
            RelicLevel(w, game::Constant::RelicLuckyCloverData, 100.0f);
        return true;
      };
      world.Scenes().Register("MainScene", relics);
      world.Scenes().Register("MetalCreateScene", relics);
      world.Scenes().LoadSceneNow("MainScene");
      world.Step(0.0f);
      if (scene != "MainScene") {
        world.Scenes().LoadSceneNow(scene);
        world.Step(0.0f);
      }
      double simulated = 0.0;
      for (auto _ : state) {
        world.Step(STEP);
        simulated += STEP;
        store.Tick(simulated);
      }
      state.counters["store writes/step"] = CREATORS;
      state.counters["steps/s"] =
          benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    }
    engine::Store::SetCurrent(nullptr);
  }
  for (const char* suffix : {"", "-wal", "-shm"}) {
    fs::remove(path.string() + suffix);
  }
  engine::SetLogSink({});
}

// The metal manager on the main screen: 50 saved creators, one key each per step.
void BM_MainScreenProductionStep(benchmark::State& state) {
  RunProduction(state, "MainScene");
}
BENCHMARK(BM_MainScreenProductionStep)->Unit(benchmark::kMicrosecond);

// 50 creator objects on the metal screen, each writing its key per step.
void BM_MetalScreenProductionStep(benchmark::State& state) {
  RunProduction(state, "MetalCreateScene");
}
BENCHMARK(BM_MetalScreenProductionStep)->Unit(benchmark::kMicrosecond);

}  // namespace
