#include "game/progression/relic_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "game/core/constant.h"
#include "game_fixture.h"

namespace game {
namespace {

TEST(RelicManagerTest, RelicDataNamesEachRelicsLevelKey) {
  EXPECT_EQ(RelicManager::GetRelicData(Relic::GiantHammer), Constant::RelicGiantHammerData);
  EXPECT_EQ(RelicManager::GetRelicData(Relic::DragonEye), "RelicDragonEyeData");
  EXPECT_EQ(RelicManager::GetRelicData(Relic::LuckyClover), "RelicLuckyCloverData");
  EXPECT_EQ(RelicManager::GetRelicData(Relic::Count), "");
  EXPECT_EQ(RelicManager::GetRelicData(static_cast<Relic>(-1)), "");
  for (int i = 0; i < static_cast<int>(Relic::Count); ++i) {
    const std::string_view key = RelicManager::GetRelicData(static_cast<Relic>(i));
    EXPECT_EQ(key.substr(0, 5), "Relic") << i;
    EXPECT_NE(Constant::Find(key), nullptr) << key;
  }
}

class RelicLevelsTest : public GameFixture {};

TEST_F(RelicLevelsTest, LevelsAreReadThroughTheManager) {
  EXPECT_EQ(RelicValue(Relic::Knife), 0.0f);  // no relic manager
  auto* relics = world.CreateEntity("Relics")->AddComponent<RelicManager>();
  ASSERT_EQ(RelicManager::instance.Get(), relics);
  auto* knife = world.CreateEntity("Knife")->AddComponent<LevelHandler>();
  knife->dataKey = std::string(RelicManager::GetRelicData(Relic::Knife));
  knife->minValue = 0.0f;
  knife->maxValue = 10.0f;
  knife->maxLevel = 4;
  relics->relicLevels = {nullptr, knife};
  EXPECT_EQ(relics->GetLevel(Relic::Knife), knife);
  EXPECT_EQ(relics->GetLevel(Relic::GiantHammer), nullptr);
  EXPECT_EQ(relics->GetLevel(Relic::LuckyClover), nullptr);  // beyond the list
  Store().SetInt(Constant::RelicKnifeData, 1);
  EXPECT_FLOAT_EQ(RelicValue(Relic::Knife), 2.5f);  // read again at every use
  EXPECT_EQ(RelicValue(Relic::GiantHammer), 0.0f);
}

}  // namespace
}  // namespace game
