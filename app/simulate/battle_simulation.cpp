/*
 * Plays one battle without a window on an in-memory copy of a profile and records what it earned.
 * The copy becomes the current store, a world is built on it and stepped in fixed frames, and
 * progress is read back from the store's values rather than from events. A change of the stage
 * value adds a row; the totals are taken when the battle ends or the time runs out. The current
 * store is a global, so two runs in one process must not overlap.
 */
#include "app/simulate/battle_simulation.h"

#include <cmath>
#include <memory>
#include <variant>

#include "app/world/game_world.h"
#include "engine/core/object/entity.h"
#include "engine/core/scene/scene_files.h"
#include "engine/core/scene/world.h"
#include "engine/store/store.h"
#include "game/core/constant.h"
#include "game/core/game_manager.h"
#include "game/turret/turret.h"

namespace app {
namespace {

// Each value is written with the setter of its own type, and setup.profile stays untouched, so
// further seeds can start from the same values.
std::unique_ptr<engine::Store> CopyOfProfile(const SimulationSetup& setup) {
  std::unique_ptr<engine::Store> store = engine::Store::InMemory();
  for (const auto& [key, value] : setup.profile) {
    if (const auto* i = std::get_if<int32_t>(&value)) {
      store->SetInt(key, *i);
    } else if (const auto* f = std::get_if<float>(&value)) {
      store->SetFloat(key, *f);
    } else {
      store->SetString(key, std::get<std::string>(value));
    }
  }
  return store;
}

int32_t BrokenTurrets(const engine::World& world) {
  int32_t broken = 0;
  for (engine::Entity* e : world.FindWithTag("Player")) {
    const game::Turret* turret = e->GetComponent<game::Turret>();
    // Objects tagged "Player" need not be turrets; those without the component are skipped.
    if (turret && turret->IsBroke()) {
      ++broken;
    }
  }
  return broken;
}

}  // namespace

SeedResult SimulateBattle(const SimulationSetup& setup, uint64_t seed) {
  SeedResult result;
  result.seed = seed;
  std::unique_ptr<engine::Store> store = CopyOfProfile(setup);
  engine::Store::SetCurrent(store.get());
  {
    engine::World world;
    // Seeded before the world is built, so that random draws made while building follow the seed
    // too.
    world.Random().Seed(seed);
    engine::SceneFiles files;
    if (!BuildGameWorld(world, files, *store, setup.dataDir, true, std::nullopt, result.error)) {
      engine::Store::SetCurrent(nullptr);
      return result;
    }
    // The first frame runs every first-run hook: the saved turrets are restored.
    world.Step(static_cast<float>(SIMULATION_FRAME));
    game::GameManager* manager = game::GameManager::instance.Get();
    if (!manager) {
      result.error = "the main scene has no game manager";
      engine::Store::SetCurrent(nullptr);
      return result;
    }
    // Read after the first step, so changes made by the first-run hooks do not count as earnings.
    const int64_t startCoins = store->GetInt(game::Constant::PlayerCoinData);
    const int64_t startGems = store->GetInt(game::Constant::PlayerGemData);
    int32_t stage = store->GetInt(game::Constant::NormalStageData);
    manager->StartNormalBattle();

    // Counting frames keeps the clock exact however long the battle runs.
    const auto frameLimit = static_cast<int64_t>(std::llround(setup.seconds / SIMULATION_FRAME));
    int64_t frame = 0;
    while (frame < frameLimit && manager->IsOnBattle()) {
      world.Step(static_cast<float>(SIMULATION_FRAME));
      ++frame;
      const int32_t now = store->GetInt(game::Constant::NormalStageData);
      if (now != stage) {
        // The row names the stage just left, but its coins and gems count from the start of the
        // battle: from 100 coins, stage ends at 150 and 220 give 50 and 120.
        result.rows.push_back({seed, stage, static_cast<double>(frame) * SIMULATION_FRAME,
                               store->GetInt(game::Constant::PlayerCoinData) - startCoins,
                               store->GetInt(game::Constant::PlayerGemData) - startGems,
                               BrokenTurrets(world)});
        stage = now;
      }
    }
    result.stageReached = stage;
    result.seconds = static_cast<double>(frame) * SIMULATION_FRAME;
    result.coins = store->GetInt(game::Constant::PlayerCoinData) - startCoins;
    result.gems = store->GetInt(game::Constant::PlayerGemData) - startGems;
    // A battle still running at the frame limit is not a loss.
    result.lost = !manager->IsOnBattle();
  }
  engine::Store::SetCurrent(nullptr);
  return result;
}

}  // namespace app
