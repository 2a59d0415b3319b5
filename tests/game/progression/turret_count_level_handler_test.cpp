/*
 * Checks the two placing limits, the turret count and the legend kind's player level, on a bare
 * handler that takes its counts and levels from the store at each call.
 */
#include "game/progression/turret_count_level_handler.h"

#include <gtest/gtest.h>

#include "game/core/constant.h"
#include "store_fixture.h"

namespace game {
namespace {

class TurretCountLevelHandlerTest : public StoreTest {};

TEST_F(TurretCountLevelHandlerTest, NormalAndLegendTurretsShareOneLimit) {
  TurretCountLevelHandler handler;
  Store().SetInt(Constant::PlayerMaxTurretCountData, 5);
  Store().SetInt(Constant::TurretCountData, 3);
  Store().SetInt(Constant::LegendTurretCountData, 1);
  // 3 + 1 = 4 turrets, still below the limit of 5.
  EXPECT_FALSE(handler.IsMaxCount());
  Store().SetInt(Constant::LegendTurretCountData, 2);
  // 3 + 2 = 5: reaching the limit already counts as full.
  EXPECT_TRUE(handler.IsMaxCount());
}

TEST_F(TurretCountLevelHandlerTest, LegendKindNeedsItsNumberPlusTwoAsPlayerLevel) {
  TurretCountLevelHandler handler;
  handler.isLegend = true;
  struct Case {
    int32_t number, playerLevel;
    // Each number is tried one level short and exactly on its bound: 3 needs level 5, so 4 is
    // refused.
    bool allowed;
  } cases[] = {{0, 1, false}, {0, 2, true}, {3, 4, false}, {3, 5, true}};
  for (const Case& c : cases) {
    handler.number = c.number;
    Store().SetInt(Constant::PlayerLevelData, c.playerLevel);
    EXPECT_EQ(handler.IsAboveLevel(), c.allowed) << c.number << " at level " << c.playerLevel;
  }
}

}  // namespace
}  // namespace game
