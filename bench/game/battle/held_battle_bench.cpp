// Battles of a fixed size, played from the game's own scene data: T turrets (the first ten
// two-gun legend turrets, as many as the game allows, the rest cannons) fire at E enemies that are
// held on the field (they cannot die; one that leaves is replaced at once), so every frame has the
// same work. Reports microseconds per frame and the enemies and bullets alive on average. Every run
// plays the same 3000 frames, so two builds of the game compare on the same battle.
//
// The second benchmark plays the same held battle in a fresh world and in one where every
// pooled enemy has been used once (each first life fills its damage-number pools), to show
// what inactive objects cost a frame. Both run with the first-run tutorial still running (its
// marker follows an enemy) and finished, and count the heap allocations of the measured frames.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "battle_fixture.h"
#include "engine/core/object/ref.h"
#include "engine/core/scene/world.h"
#include "game/battle/battle_manager.h"
#include "game/enemy/enemy.h"
#include "game/enemy/enemy_manager.h"
#include "game/turret/turret.h"

namespace {

constexpr int HELD_HEALTH = 1000000000;  // no turret kills this within a measurement

// Six to a row, rows 2 apart, centred on the field.
glm::vec2 RowsOfSix(int i) {
  return {-5.0f + 2.0f * static_cast<float>(i % 6), -4.0f + 2.0f * static_cast<float>(i / 6)};
}

struct HeldBattle : bench::BattleFixture {
  std::vector<engine::Ref<game::Enemy>> held;
  int enemies = 0;
  int nextPoint = 0;

  HeldBattle(int turrets, int enemyCount, bool usePoolsFirst, bool tutorialFinished)
      : BattleFixture(turrets, RowsOfSix, tutorialFinished), enemies(enemyCount) {
    if (usePoolsFirst) {
      UseEveryPooledEnemyOnce();
    }
    StartNormalBattle();
    world->Step(bench::FRAME);
    // The controller's own waves would add and remove enemies: this battle holds its own.
    if (game::BattleManager* battle = game::BattleManager::instance.Get()) {
      battle->StopAllSequences();
    }
    for (engine::Entity* e : world->FindWithTag("Enemy")) {
      e->SetActive(false);
    }
    TopUp();
    for (int i = 0; i < 300; ++i) {
      Frame();  // five seconds: the enemies reach the turrets
    }
  }

  void UseEveryPooledEnemyOnce() {
    game::EnemyManager* manager = game::EnemyManager::instance.Get();
    if (!manager) {
      return;
    }
    std::vector<engine::Entity*> used;
    for (const auto& pool : manager->enemyPool) {
      for (const auto& member : pool.pooledObjects) {
        if (engine::Entity* e = member.Get()) {
          e->SetActive(true);
          used.push_back(e);
        }
      }
    }
    world->Step(bench::FRAME);  // first runs: each enemy fills its damage-number pools
    for (engine::Entity* e : used) {
      e->SetActive(false);
    }
    world->Step(bench::FRAME);
  }

  // Keeps `enemies` held enemies on the field, taken kind after kind from the pools.
  void TopUp() {
    std::erase_if(
        held, [](const engine::Ref<game::Enemy>& e) { return !e || !e->GetEntity().IsActive(); });
    game::EnemyManager* manager = game::EnemyManager::instance.Get();
    game::BattleManager* battle = game::BattleManager::instance.Get();
    if (!manager || !battle || battle->enemySpawnPoints.empty()) {
      return;
    }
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
    world->Step(bench::FRAME);
    TopUp();
  }
};

void Measure(benchmark::State& state, HeldBattle& battle) {
  bench::AliveCounts alive;
  for (auto _ : state) {
    battle.Frame();
    alive.AfterFrame(state, *battle.world);
  }
  alive.Report(state);
  state.counters["components"] = static_cast<double>(battle.world->ComponentCount());
  state.counters["turrets"] =
      static_cast<double>(battle.world->FindComponents<game::Turret>().size());
}

void BM_HeldBattleFrame(benchmark::State& state, bool tutorialFinished) {
  HeldBattle battle(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), false,
                    tutorialFinished);
  Measure(state, battle);
}
BENCHMARK_CAPTURE(BM_HeldBattleFrame, tutorial_running, bench::TUTORIAL_RUNNING)
    ->ArgNames({"T", "E"})
    ->Args({10, 8})
    ->Args({10, 40})
    ->Args({30, 80})
    ->Iterations(3000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_HeldBattleFrame, tutorial_finished, bench::TUTORIAL_FINISHED)
    ->ArgNames({"T", "E"})
    ->Args({10, 8})
    ->Args({10, 40})
    ->Args({30, 80})
    ->Iterations(3000)
    ->Unit(benchmark::kMicrosecond);

// used 0: a fresh world; used 1: every pooled enemy had one life before the battle.
void BM_PoolsUsedOnceFrame(benchmark::State& state, bool tutorialFinished) {
  HeldBattle battle(10, 8, state.range(0) != 0, tutorialFinished);
  Measure(state, battle);
}
BENCHMARK_CAPTURE(BM_PoolsUsedOnceFrame, tutorial_running, bench::TUTORIAL_RUNNING)
    ->ArgName("used")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(3000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PoolsUsedOnceFrame, tutorial_finished, bench::TUTORIAL_FINISHED)
    ->ArgName("used")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(3000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
