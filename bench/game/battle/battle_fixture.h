// The set-up the battle benchmarks share: the game's own scene data on an in-memory store,
// a main screen with sturdy turrets where the caller places them (the first ten two-gun legend
// turrets, as many as the game allows, the rest cannons) at a high stage, with the first-run
// tutorial finished or still running, and the counts of what is alive and of the heap
// allocations of the measured frames that the benchmarks report.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "alloc_counter.h"
#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/clip_files.h"
#include "engine/core/scene/scene_files.h"
#include "engine/core/scene/world.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/log.h"
#include "engine/store/store.h"
#include "game/core/constant.h"
#include "game/core/game_manager.h"
#include "game/turret/bullet.h"

namespace bench {

inline constexpr float FRAME = 1.0f / 60.0f;
inline constexpr int SAMPLE_EVERY = 16;         // frames between two counts of what is alive
inline constexpr int MOST_LEGEND_TURRETS = 10;  // the game's limit

struct BattleFixture {
  std::unique_ptr<engine::Store> store = engine::Store::InMemory();
  std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
  engine::SceneFiles files;

  // `place(i)` is turret i's spot on the field (x, z). The main scene is loaded and has run one
  // frame; no battle has started. While the tutorial runs, its marker follows an enemy.
  BattleFixture(int turrets, const std::function<glm::vec2(int)>& place, bool tutorialFinished) {
    engine::Store::SetCurrent(store.get());
    engine::SetLogSink([](engine::LogLevel, std::string_view) {});
    if (tutorialFinished) {
      store->SetInt(game::Constant::TutorialFinished, 1);
    }
    store->SetInt(game::Constant::NormalStageData, 800);
    store->SetInt(game::Constant::PlayerLevelData, 1);
    store->SetInt(game::Constant::PlayerMaxTurretCountData, turrets);
    const int legends = std::min(turrets, MOST_LEGEND_TURRETS);
    store->SetInt(game::Constant::LegendTurretCountData, legends);
    store->SetInt(game::Constant::TurretCountData, turrets - legends);
    for (int i = 0; i < turrets; ++i) {
      const bool legend = i < legends;
      const std::string n = std::to_string(legend ? i : i - legends);
      const auto key = [&](std::string_view legendKey, std::string_view normalKey) {
        return std::string(legend ? legendKey : normalKey) + n;
      };
      // A legend turret of kind 1 has two guns; kind 0 of the others is the cannon.
      store->SetInt(key(game::Constant::LegendTurretNumberData, game::Constant::TurretNumberData),
                    legend ? 1 : 0);
      const glm::vec2 at = place(i);
      store->SetFloat(key(game::Constant::LegendTurretPosXData, game::Constant::TurretPosXData),
                      at.x);
      store->SetFloat(key(game::Constant::LegendTurretPosZData, game::Constant::TurretPosZData),
                      at.y);
      store->SetInt(key(game::Constant::LegendTurretHealthData, game::Constant::TurretHealthData),
                    1000000);
    }
    // Strong, sturdy turrets: the battle goes on for the whole measurement.
    store->SetInt(game::Constant::AttributeTurretHealthData, 100);
    store->SetInt(std::string(game::Constant::LegendTurretAttackData) + "1", 150);
    store->SetInt(std::string(game::Constant::TurretAttackData) + "0", 150);
    world->Random().Seed(7);
    auto* physics = world->AddSystem<engine::PhysicsSystem>();
    // Silent sound, as the headless program has: without it every shot would log a warning.
    auto* audio = world->AddSystem<engine::AudioSystem>(engine::CreateAudioBackend({true}));
    const engine::DataReport report = files.Open(*world, SCRAPLINE_BENCH_DATA_DIR);
    if (!report.Ok()) {
      std::fprintf(stderr, "%s\n", report.Message().c_str());
    }
    const engine::DataReport clips = engine::LoadClips(*audio, SCRAPLINE_BENCH_DATA_DIR);
    if (!clips.Ok()) {
      std::fprintf(stderr, "%s\n", clips.Message().c_str());
    }
    files.Project().ApplyCollisions(*physics);
    world->Scenes().LoadSceneNow("MainScene");
    world->Step(FRAME);
  }
  ~BattleFixture() {
    world.reset();
    engine::Store::SetCurrent(nullptr);
    engine::SetLogSink(nullptr);
  }
  BattleFixture(const BattleFixture&) = delete;
  BattleFixture& operator=(const BattleFixture&) = delete;

  void StartNormalBattle() {
    if (game::GameManager* gm = game::GameManager::instance.Get()) {
      gm->StartNormalBattle();
    }
  }
};

// The tutorial states the benchmarks run in, named in their names.
inline constexpr bool TUTORIAL_RUNNING = false;
inline constexpr bool TUTORIAL_FINISHED = true;

// Enemies and bullets alive, counted every SAMPLE_EVERY frames outside the timing, and the
// heap allocations of the measured frames after the first `settle` of them (the counting
// itself excluded).
class AliveCounts {
 public:
  explicit AliveCounts(int settle = 0) : settle_(settle), start_(AllocationsSoFar()) {}

  // Call once per measured frame.
  void AfterFrame(benchmark::State& state, engine::World& world) {
    ++frame_;
    if (frame_ == settle_) {
      start_ = AllocationsSoFar();
    }
    if (frame_ % SAMPLE_EVERY != 0) {
      return;
    }
    state.PauseTiming();
    const Allocations before = AllocationsSoFar();
    const auto enemies = static_cast<double>(world.FindWithTag("Enemy").size());
    enemies_ += enemies;
    mostEnemies_ = std::max(mostEnemies_, enemies);
    bullets_ += static_cast<double>(world.FindComponents<game::Bullet>().size());
    samples_ += 1;
    const Allocations after = AllocationsSoFar();
    if (frame_ > settle_) {
      excluded_.calls += after.calls - before.calls;
      excluded_.bytes += after.bytes - before.bytes;
    }
    state.ResumeTiming();
  }
  // The averages of enemies and bullets alive and the most enemies at once.
  void Report(benchmark::State& state) const {
    if (frame_ > settle_) {
      const Allocations end = AllocationsSoFar();
      const auto frames = static_cast<double>(frame_ - settle_);
      state.counters["allocs_per_frame"] =
          static_cast<double>(end.calls - start_.calls - excluded_.calls) / frames;
      state.counters["alloc_bytes_per_frame"] =
          static_cast<double>(end.bytes - start_.bytes - excluded_.bytes) / frames;
    }
    if (samples_ == 0) {
      return;
    }
    state.counters["enemies"] = enemies_ / samples_;
    state.counters["most_enemies"] = mostEnemies_;
    state.counters["bullets"] = bullets_ / samples_;
  }

 private:
  int settle_ = 0;
  int frame_ = 0;
  Allocations start_, excluded_;
  double enemies_ = 0, bullets_ = 0, samples_ = 0, mostEnemies_ = 0;
};

}  // namespace bench
