#pragma once
// The battle controllers' numbers as the game's data gives them, for tests that build
// controllers in code and for tests that hold the data to the game's rules.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/core/scene/scene_files.h"
#include "engine/core/scene/world.h"
#include "game/battle/boss_battle_manager.h"
#include "game/battle/time_battle_manager.h"
#include "game/ui/scene_json.h"

namespace game::testing {

struct BattleData {
  WaveRules waves;
  std::array<int32_t, BossBattleManager::BOSS_COUNT> gemRewards{};
  std::array<int32_t, BossBattleManager::BOSS_COUNT> coinRewards{};
  float coinPerDamage = 0.0f;
};

/// Read once from the data folder's controller templates.
inline const BattleData& DataBattles() {
  static const BattleData data = [] {
    BattleData out;
    engine::World world;
    engine::SceneFiles files;
    const engine::DataReport report = files.Open(world, scene_json::DataDir());
    EXPECT_TRUE(report.Ok()) << report.Message();
    const auto component = [&world]<class C>(const std::string& name, C*) -> const C* {
      const engine::Entity* templ = world.FindTemplate(name);
      const C* found = templ ? templ->GetComponent<C>() : nullptr;
      EXPECT_NE(found, nullptr) << "no " << name << " in the data";
      return found;
    };
    if (const auto* normal =
            component("NormalBattleManager", static_cast<BattleManager*>(nullptr))) {
      out.waves = normal->waves;
    }
    for (int i = 0; i < BossBattleManager::BOSS_COUNT; ++i) {
      if (const auto* boss = component("BossBattleManager" + std::to_string(i),
                                       static_cast<BossBattleManager*>(nullptr))) {
        out.gemRewards[static_cast<size_t>(i)] = boss->gemReward;
        out.coinRewards[static_cast<size_t>(i)] = boss->coinReward;
      }
    }
    if (const auto* time =
            component("TimeBattleManager", static_cast<TimeBattleManager*>(nullptr))) {
      out.coinPerDamage = time->coinPerDamage;
    }
    return out;
  }();
  return data;
}

}  // namespace game::testing
