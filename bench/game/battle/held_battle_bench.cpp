// Battles of a fixed size, played from the game's own scene data: T turrets (the first ten
// two-gun legend turrets, as many as the game allows, the rest cannons) fire at E enemies that are
// held on the field (they cannot die; one that leaves is replaced at once), so every frame has the
// same work. Reports microseconds per frame and the enemies and bullets alive on average. Every run
// plays the same 3000 frames, so two builds of the game compare on the same battle.
//
// The second benchmark plays the same held battle in a fresh world and in one where every
// pooled enemy has been used once (each first life fills its damage-number pools), to show
// what inactive objects cost a frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object/ref.h"
#include "engine/core/scene/scene_files.h"
#include "engine/core/scene/world.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/log.h"
#include "engine/store/store.h"
#include "game/battle/battle_manager.h"
#include "game/core/constant.h"
#include "game/core/game_manager.h"
#include "game/enemy/enemy.h"
#include "game/enemy/enemy_manager.h"
#include "game/turret/bullet.h"
#include "game/turret/turret.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;
constexpr int HELD_HEALTH = 1000000000;  // no turret kills this within a measurement
constexpr int SAMPLE_EVERY = 16;         // frames between two counts of what is alive
constexpr int MOST_LEGEND_TURRETS = 10;  // the game's limit

struct HeldBattle {
  std::unique_ptr<engine::Store> store = engine::Store::InMemory();
  std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
  engine::SceneFiles files;
  std::vector<engine::Ref<game::Enemy>> held;
  int enemies = 0;
  int nextPoint = 0;

  HeldBattle(int turrets, int enemyCount, bool usePoolsFirst) : enemies(enemyCount) {
    engine::Store::SetCurrent(store.get());
    engine::SetLogSink([](engine::LogLevel, std::string_view) {});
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
      // Six to a row, rows 2 apart, centred on the field.
      store->SetFloat(key(game::Constant::LegendTurretPosXData, game::Constant::TurretPosXData),
                      -5.0f + 2.0f * static_cast<float>(i % 6));
      store->SetFloat(key(game::Constant::LegendTurretPosZData, game::Constant::TurretPosZData),
                      -4.0f + 2.0f * static_cast<float>(i / 6));
      store->SetInt(key(game::Constant::LegendTurretHealthData, game::Constant::TurretHealthData),
                    1000000);
    }
    store->SetInt(game::Constant::AttributeTurretHealthData, 100);
    store->SetInt(std::string(game::Constant::LegendTurretAttackData) + "1", 150);
    store->SetInt(std::string(game::Constant::TurretAttackData) + "0", 150);
    world->Random().Seed(7);
    auto* physics = world->AddSystem<engine::PhysicsSystem>();
    const engine::DataReport report = files.Open(*world, SCRAPLINE_BENCH_DATA_DIR);
    if (!report.Ok()) std::fprintf(stderr, "%s\n", report.Message().c_str());
    files.Project().ApplyCollisions(*physics);
    world->Scenes().LoadSceneNow("MainScene");
    world->Step(FRAME);
    if (usePoolsFirst) UseEveryPooledEnemyOnce();
    if (game::GameManager* gm = game::GameManager::instance.Get()) gm->StartNormalBattle();
    world->Step(FRAME);
    // The controller's own waves would add and remove enemies: this battle holds its own.
    if (game::BattleManager* battle = game::BattleManager::instance.Get()) {
      battle->StopAllSequences();
    }
    for (engine::Entity* e : world->FindWithTag("Enemy")) e->SetActive(false);
    TopUp();
    for (int i = 0; i < 300; ++i) Frame();  // five seconds: the enemies reach the turrets
  }
  ~HeldBattle() {
    world.reset();
    engine::Store::SetCurrent(nullptr);
    engine::SetLogSink(nullptr);
  }

  void UseEveryPooledEnemyOnce() {
    game::EnemyManager* manager = game::EnemyManager::instance.Get();
    if (!manager) return;
    std::vector<engine::Entity*> used;
    for (const auto& pool : manager->enemyPool) {
      for (const auto& member : pool.pooledObjects) {
        if (engine::Entity* e = member.Get()) {
          e->SetActive(true);
          used.push_back(e);
        }
      }
    }
    world->Step(FRAME);  // first runs: each enemy fills its damage-number pools
    for (engine::Entity* e : used) e->SetActive(false);
    world->Step(FRAME);
  }

  // Keeps `enemies` held enemies on the field, taken kind after kind from the pools.
  void TopUp() {
    std::erase_if(
        held, [](const engine::Ref<game::Enemy>& e) { return !e || !e->GetEntity().IsActive(); });
    game::EnemyManager* manager = game::EnemyManager::instance.Get();
    game::BattleManager* battle = game::BattleManager::instance.Get();
    if (!manager || !battle || battle->enemySpawnPoints.empty()) return;
    const int kinds = static_cast<int>(manager->enemyPool.size());
    for (int kind = 0; static_cast<int>(held.size()) < enemies && kind < kinds;) {
      game::Enemy* enemy = manager->GetEnemy(kind);
      if (!enemy) {
        ++kind;
        continue;
      }
      const std::size_t points = battle->enemySpawnPoints.size();
      engine::Entity* point = battle->enemySpawnPoints[nextPoint % points].Get();
      // Side by side at the spawn points, so bodies do not start inside each other.
      const float offset = 0.8f * static_cast<float>(nextPoint / static_cast<int>(points));
      ++nextPoint;
      if (point) {
        enemy->GetTransform().SetPosition(point->GetTransform().Position() +
                                          glm::vec3(offset, 0.0f, 0.0f));
      }
      enemy->health = HELD_HEALTH;
      enemy->damage = 1;
      enemy->GetEntity().SetActive(true);
      held.emplace_back(enemy);
    }
  }

  void Frame() {
    world->Step(FRAME);
    TopUp();
  }

  int BulletsAlive() const {
    return static_cast<int>(world->FindComponents<game::Bullet>().size());
  }
};

void Measure(benchmark::State& state, HeldBattle& battle) {
  double enemies = 0, bullets = 0, samples = 0;
  int frame = 0;
  for (auto _ : state) {
    battle.Frame();
    if (++frame % SAMPLE_EVERY == 0) {
      state.PauseTiming();
      enemies += static_cast<double>(battle.world->FindWithTag("Enemy").size());
      bullets += battle.BulletsAlive();
      samples += 1;
      state.ResumeTiming();
    }
  }
  if (samples > 0) {
    state.counters["enemies"] = enemies / samples;
    state.counters["bullets"] = bullets / samples;
  }
  state.counters["components"] = static_cast<double>(battle.world->ComponentCount());
  state.counters["turrets"] =
      static_cast<double>(battle.world->FindComponents<game::Turret>().size());
}

void BM_HeldBattleFrame(benchmark::State& state) {
  HeldBattle battle(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), false);
  Measure(state, battle);
}
BENCHMARK(BM_HeldBattleFrame)
    ->ArgNames({"T", "E"})
    ->Args({10, 8})
    ->Args({10, 40})
    ->Args({30, 80})
    ->Iterations(3000)
    ->Unit(benchmark::kMicrosecond);

// used 0: a fresh world; used 1: every pooled enemy had one life before the battle.
void BM_PoolsUsedOnceFrame(benchmark::State& state) {
  HeldBattle battle(10, 8, state.range(0) != 0);
  Measure(state, battle);
}
BENCHMARK(BM_PoolsUsedOnceFrame)
    ->ArgName("used")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(3000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
