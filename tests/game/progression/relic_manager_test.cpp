/*
 * Checks relic levels from the stored number up to what the player sees: key lookup, values read
 * through the relic manager, random draws, payment, row labels, the get popup and the turret
 * limit. The saved level under a relic's key is the state that ties these together; the tests
 * write it straight to the store and then look at what the game code makes of it. The smaller
 * fixture starts without a relic manager, while RelicDrawTest wires a whole menu before each test.
 * Lists of rows, names and pictures are all indexed by the relic's enum value, so their order
 * matters throughout.
 */
#include "game/progression/relic_manager.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/log.h"
#include "engine/ui/control.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/constant.h"
#include "game/core/game_manager.h"
#include "game/core/screen_texts.h"
#include "game/progression/attribute_manager.h"
#include "game/ui/main_ui_manager.h"
#include "game/ui/relic_get_popup_handler.h"
#include "game_fixture.h"

namespace game {
namespace {

constexpr int RELICS = static_cast<int>(Relic::Count);

// Values outside the enum, both Count and -1, give an empty key. The loop catches a relic that was
// added without a key: substr(0, 5) of an empty string is still legal and gives an empty string,
// so the comparison fails instead of throwing.
TEST(RelicManagerTest, RelicDataNamesEachRelicsLevelKey) {
  EXPECT_EQ(RelicManager::GetRelicData(Relic::GiantHammer), Constant::RelicGiantHammerData);
  EXPECT_EQ(RelicManager::GetRelicData(Relic::DragonEye), "RelicDragonEyeData");
  EXPECT_EQ(RelicManager::GetRelicData(Relic::LuckyClover), "RelicLuckyCloverData");
  EXPECT_EQ(RelicManager::GetRelicData(Relic::Count), "");
  EXPECT_EQ(RelicManager::GetRelicData(static_cast<Relic>(-1)), "");
  for (int i = 0; i < RELICS; ++i) {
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
  auto* knife = world.CreateEntity("Knife")->AddComponent<RelicLevelHandler>();
  knife->dataKey = std::string(RelicManager::GetRelicData(Relic::Knife));
  knife->minValue = 0.0f;
  knife->maxValue = 10.0f;
  knife->maxLevel = 4;
  // The position in the list is the relic's enum value: GiantHammer is 0 and has a null entry,
  // Knife is 1. LuckyClover lies past these two entries, and GetLevel answers null for it just as
  // for the empty slot.
  relics->relicLevels = {nullptr, knife};
  EXPECT_EQ(relics->GetLevel(Relic::Knife), knife);
  EXPECT_EQ(relics->GetLevel(Relic::GiantHammer), nullptr);
  EXPECT_EQ(relics->GetLevel(Relic::LuckyClover), nullptr);  // beyond the list
  // The level is written behind the handler's back, so the value must come from the store: 0 + (10
  // - 0) * 1 / 4 = 2.5.
  Store().SetInt(Constant::RelicKnifeData, 1);
  EXPECT_FLOAT_EQ(RelicValue(Relic::Knife), 2.5f);  // read again at every use
  EXPECT_EQ(RelicValue(Relic::GiantHammer), 0.0f);
}

// The relic menu as the main scene has it: ten gem-paid rows (values 0..10 over 10 levels, a
// flat price of 100), each with a level label and a badge button; the get popup with one
// picture per relic; the warning line and the turret count label; a count attribute.
class RelicDrawTest : public GameFixture {
 protected:
  void SetUp() override {
    // Components are added before their fields are filled in, so hooks are deferred until the
    // whole menu is wired.
    world.BeginDeferHooks();
    screen = world.CreateEntity("MainUI")->AddComponent<MainUIManager>();
    UseGameTexts(*screen);
    screen->warningText = Label("Warning", false);
    screen->turretCountText = Label("TurretCount");
    engine::Entity* popupObject = world.CreateEntity("RelicGetPopup");
    // Starts hidden, so that a popup switched on later shows that a purchase went through.
    popupObject->SetActive(false);
    popup = popupObject->AddComponent<RelicGetPopupHandler>();
    UseGameTexts(*popup);
    popup->relicImage = world.CreateEntity("Picture", popupObject)->AddComponent<engine::Image>();
    popup->relicText = Label("Name");
    for (int i = 0; i < RELICS; ++i) {
      // All pictures share the star shape, and the red channel tells them apart: relic 2 gets 0.2.
      popup->relicSprites.emplace_back(
          Picture("Relic" + std::to_string(i), engine::ImageShape::Star, 0.1f * i));
    }
    screen->relicGetPopup = popup;

    attributes = world.CreateEntity("Attributes")->AddComponent<AttributeManager>();
    count = world.CreateEntity("Count")->AddComponent<LevelHandler>();
    count->dataKey = std::string(Constant::AttributeTurretCountData);
    count->maxLevel = 9;
    attributes->turretCountLevel = count;

    red = Picture("Red", engine::ImageShape::RoundedRectangle, 1.0f);
    green = Picture("Green", engine::ImageShape::RoundedRectangle, 0.0f);
    relics = world.CreateEntity("Relics")->AddComponent<RelicManager>();
    // Row, name and picture i all belong to relic i. Filling one of the lists in another order
    // would pair a relic with the wrong name or picture.
    for (int i = 0; i < RELICS; ++i) {
      engine::Entity* row = world.CreateEntity("Row" + std::to_string(i));
      auto* level = row->AddComponent<RelicLevelHandler>();
      UseGameTexts(*level);
      level->relic = static_cast<Relic>(i);
      level->dataKey = std::string(RelicManager::GetRelicData(level->relic));
      level->payment = LevelHandler::Payment::Gem;
      level->maxValue = 10.0f;
      level->maxLevel = 10;
      // Equal ends keep the price at 100 on every level, so a gem balance translates directly into
      // a number of purchases.
      level->minPrice = level->maxPrice = 100;
      engine::Entity* badge = world.CreateEntity("Badge", row);
      badge->AddComponent<engine::Image>();
      level->button = badge->AddComponent<engine::Button>();
      level->levelText = Label("Level", true, badge);
      // The row's name label, which the popup names the relic by.
      engine::Text* name = Label("Name", true, row);
      // at() throws if there are fewer names than relics, so a forgotten name stops the setup.
      name->SetText(QuotedRelicNames().at(static_cast<size_t>(i)));
      popup->relicNameTexts.emplace_back(name);
      level->redButtonSprite = red;
      level->greenButtonSprite = green;
      relics->relicLevels.emplace_back(level);
    }
    world.EndDeferHooks();
    // One frame runs before the test body, which may then read labels and badges without
    // refreshing them first.
    StepFrames(1);
  }

  engine::Text* Label(const std::string& name, bool active = true,
                      engine::Entity* parent = nullptr) {
    engine::Entity* e = world.CreateEntity(name, parent);
    e->SetActive(active);
    return e->AddComponent<engine::Text>();
  }
  // A picture kept out of sight, told apart by its shape and its red channel.
  engine::Image* Picture(const std::string& name, engine::ImageShape shape, float redness) {
    engine::Entity* e = world.CreateEntity(name);
    e->SetActive(false);
    auto* image = e->AddComponent<engine::Image>();
    image->shape = shape;
    image->color = engine::Color{redness, 0.5f, 0.5f, 1.0f};
    return image;
  }

  RelicLevelHandler* Row(Relic relic) { return relics->GetLevel(relic); }
  // Changes the stored number alone. A row's label has to be refreshed with UpdateMainUI
  // afterwards if a test wants to read it.
  void SetLevel(Relic relic, int level) {
    Store().SetInt(RelicManager::GetRelicData(relic), level);
  }
  // Returns the raw stored number, so a level above the maximum, such as 12, comes back as 12.
  int Level(Relic relic) { return Store().GetInt(RelicManager::GetRelicData(relic)); }
  // A hidden line counts as no warning, whatever text it still holds.
  std::string Warning() {
    const engine::Text* line = screen->warningText.Get();
    return line->GetEntity().IsSwitchedOn() ? line->GetText() : "";
  }
  const engine::Image& BadgeImage(Relic relic) {
    return *Row(relic)->button->GetEntity().GetComponent<engine::Image>();
  }

  MainUIManager* screen = nullptr;
  RelicGetPopupHandler* popup = nullptr;
  AttributeManager* attributes = nullptr;
  LevelHandler* count = nullptr;
  RelicManager* relics = nullptr;
  engine::Image* red = nullptr;
  engine::Image* green = nullptr;
};

TEST_F(RelicDrawTest, TheDrawIsUniformOverTheRelicsBelowTheirMaximum) {
  // 10000 draws with every relic at level 0, the drawn level put back after each: every
  // relic comes up 1000 times within 10% (the seed makes the count repeatable).
  Store().SetInt(Constant::PlayerGemData, GameManager::MAX_ITEM_COUNT);
  std::array<int, RELICS> drawn{};
  for (int draw = 0; draw < 10000; ++draw) {
    relics->PurchaseRelic();
    for (int i = 0; i < RELICS; ++i) {
      // Every level is 0 before a draw, so the one relic found at 1 is the one just drawn.
      // Resetting it keeps all ten eligible for the next draw.
      if (Level(static_cast<Relic>(i)) == 1) {
        ++drawn[static_cast<size_t>(i)];
        SetLevel(static_cast<Relic>(i), 0);
      }
    }
    // Refilled after each draw, so that payment cannot cut the run short.
    Store().SetInt(Constant::PlayerGemData, GameManager::MAX_ITEM_COUNT);
  }
  for (int i = 0; i < RELICS; ++i) {
    EXPECT_NEAR(drawn[static_cast<size_t>(i)], 1000, 100) << "relic " << i;
  }

  // Relics at or above their maximum never come up; the others share the draws evenly.
  for (int i = 0; i < 5; ++i) {
    // Relics 0, 2 and 4 sit exactly at the maximum of 10, relics 1 and 3 one above it.
    SetLevel(static_cast<Relic>(i), i % 2 == 0 ? 10 : 11);
  }
  drawn = {};
  // 5000 draws over five open relics again average 1000 each. Gems are not refilled here, so the
  // starting balance has to cover 5000 * 100 = 500000.
  for (int draw = 0; draw < 5000; ++draw) {
    relics->PurchaseRelic();
    for (int i = 5; i < RELICS; ++i) {
      if (Level(static_cast<Relic>(i)) == 1) {
        ++drawn[static_cast<size_t>(i)];
        SetLevel(static_cast<Relic>(i), 0);
      }
    }
  }
  // The loop above resets relics 5 and up only, so a wrongly drawn full relic would still show its
  // raised level here.
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(Level(static_cast<Relic>(i)), i % 2 == 0 ? 10 : 11);
  }
  for (int i = 5; i < RELICS; ++i) {
    EXPECT_NEAR(drawn[static_cast<size_t>(i)], 1000, 100) << "relic " << i;
  }
}

TEST_F(RelicDrawTest, WithNineAtMaximumEveryPressBuysTheTenthUntilItIsFull) {
  for (int i = 0; i < RELICS; ++i) {
    // One stored above its maximum counts as at the maximum.
    SetLevel(static_cast<Relic>(i), i == 3 ? 12 : 10);
  }
  SetLevel(Relic::HolyWater, 0);
  // Pays for ten purchases at 100 and leaves 50.
  Store().SetInt(Constant::PlayerGemData, 1050);
  for (int press = 1; press <= 10; ++press) {
    relics->PurchaseRelic();
    ASSERT_EQ(Level(Relic::HolyWater), press);
    EXPECT_EQ(Store().GetInt(Constant::PlayerGemData), 1050 - 100 * press);
  }
  EXPECT_TRUE(relics->IsAllMaxLevel());
  // The 50 gems left could not pay for a draw either, so this also fixes the order of the
  // refusals: the maximum is reported ahead of the missing gems.
  relics->PurchaseRelic();
  EXPECT_EQ(Warning(), "최대 레벨입니다");
  EXPECT_EQ(Store().GetInt(Constant::PlayerGemData), 50);
  EXPECT_EQ(Level(Relic::HolyWater), 10);
  EXPECT_EQ(Level(Relic::LegendaryPotion), 12);
}

TEST_F(RelicDrawTest, IsAllMaxLevelCountsALevelAboveTheMaximumAsTheMaximum) {
  EXPECT_FALSE(relics->IsAllMaxLevel());
  for (int i = 0; i < RELICS; ++i) {
    SetLevel(static_cast<Relic>(i), 11);
  }
  EXPECT_TRUE(relics->IsAllMaxLevel());
  // One relic a single level short of 10 is enough to turn the answer around.
  SetLevel(Relic::Knife, 9);
  EXPECT_FALSE(relics->IsAllMaxLevel());
}

TEST_F(RelicDrawTest, ARowIsRedAndNotOwnedAtLevelZeroAndGreenOnceBought) {
  for (int i = 0; i < RELICS; ++i) {
    EXPECT_EQ(Row(static_cast<Relic>(i))->levelText->GetText(), "미보유") << i;
    EXPECT_EQ(BadgeImage(static_cast<Relic>(i)).color, red->color) << i;
  }
  // Exactly one price, so the balance must end at 0. The row is bought directly, without a draw,
  // which makes the relic known in advance.
  Store().SetInt(Constant::PlayerGemData, 100);
  Row(Relic::DragonEye)->OnPurchase();
  EXPECT_EQ(Row(Relic::DragonEye)->levelText->GetText(), "LV.1");
  EXPECT_EQ(BadgeImage(Relic::DragonEye).color, green->color);
  EXPECT_EQ(BadgeImage(Relic::Knife).color, red->color);
  EXPECT_EQ(Store().GetInt(Constant::PlayerGemData), 0);

  // The popup names the relic in green and shows its picture.
  ASSERT_TRUE(popup->GetEntity().IsSwitchedOn());
  EXPECT_EQ(popup->relicText->GetText(), "<color=#42FF48>백룡의 눈</color>를 획득하였습니다!");
  EXPECT_EQ(popup->relicImage->shape, engine::ImageShape::Star);
  // DragonEye has enum value 2, hence the picture at index 2.
  EXPECT_EQ(popup->relicImage->color, popup->relicSprites[2]->color);

  SetLevel(Relic::DragonEye, 10);
  Row(Relic::DragonEye)->UpdateMainUI();
  EXPECT_EQ(Row(Relic::DragonEye)->levelText->GetText(), "MAX");
}

TEST_F(RelicDrawTest, TextsMissingFromTheSceneDataAreLoggedAndLeaveTheLabels) {
  std::vector<std::string> lines;
  // The sink holds a reference to the local vector, so it has to be replaced before the test
  // returns. That is done ahead of the ASSERT below, which would leave the function early on
  // failure.
  engine::SetLogSink(
      [&lines](engine::LogLevel, std::string_view text) { lines.emplace_back(text); });
  RelicLevelHandler* knife = Row(Relic::Knife);
  // Without this text a row at level 0 falls back to the numbered form, LV.0. The second refresh
  // checks that the message is not repeated.
  knife->notOwnedText.clear();
  knife->UpdateMainUI();
  knife->UpdateMainUI();
  EXPECT_EQ(knife->levelText->GetText(), "LV.0");
  // Keeps the names of relics 0 and 1: DragonEye, at 2, loses its name while Knife, at 1, still
  // has one.
  popup->relicNameTexts.resize(2);
  popup->Show(Relic::DragonEye);
  EXPECT_EQ(popup->relicText->GetText(), "<color=#42FF48></color>를 획득하였습니다!");
  popup->Show(Relic::Knife);
  EXPECT_EQ(popup->relicText->GetText(), "<color=#42FF48>수리검</color>를 획득하였습니다!");
  engine::SetLogSink({});
  ASSERT_EQ(lines.size(), 2u) << "the row logs once";
  EXPECT_NE(lines[0].find("notOwnedText"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("relicNameTexts"), std::string::npos) << lines[1];
}

TEST_F(RelicDrawTest, TheAppleRewritesTheTurretLimitFromTheCountAttributesValue) {
  // The count attribute's value 2.0 (its stored level is 1, which the relic path ignores)
  // and the apple's value 1.0 after the purchase: 2 + 1 + 1.
  count->minValue = count->maxValue = 2.0f;
  Store().SetInt(Constant::AttributeTurretCountData, 1);
  RelicLevelHandler* apple = Row(Relic::MysteriousApple);
  // With a single level, one purchase takes the apple from nothing to its full value of 1.0.
  apple->maxLevel = 1;
  apple->maxValue = 1.0f;
  Store().SetInt(Constant::PlayerGemData, 100);
  apple->OnPurchase();
  EXPECT_EQ(Store().GetInt(Constant::PlayerMaxTurretCountData), 4);
  EXPECT_EQ(screen->turretCountText->GetText(), "0/4");
}

TEST_F(RelicDrawTest, ADrawThatCannotBePaidWarnsOfGemsAndStoresNothing) {
  // One gem short of the price.
  Store().SetInt(Constant::PlayerGemData, 99);
  relics->PurchaseRelic();
  EXPECT_EQ(Warning(), "보석이 부족합니다");
  EXPECT_EQ(Store().GetInt(Constant::PlayerGemData), 99);
  // The draw is random, so every relic is checked rather than one.
  for (int i = 0; i < RELICS; ++i) {
    EXPECT_EQ(Level(static_cast<Relic>(i)), 0) << i;
  }
  EXPECT_FALSE(popup->GetEntity().IsSwitchedOn());

  // Whatever currency a relic is priced in, the refusal speaks of gems.
  Row(Relic::Knife)->payment = LevelHandler::Payment::Coin;
  Row(Relic::Knife)->OnPurchase();
  EXPECT_EQ(Warning(), "보석이 부족합니다");
  EXPECT_EQ(Level(Relic::Knife), 0);
}

TEST_F(RelicDrawTest, ThePopupOfAnUnknownRelicHasNoName) {
  // The prepared pictures are all stars, so a circle that survives Show proves that none was
  // copied. Count is one past the last name and picture.
  popup->relicImage->shape = engine::ImageShape::Circle;
  popup->Show(Relic::Count);
  EXPECT_EQ(popup->relicText->GetText(), "<color=#42FF48></color>를 획득하였습니다!");
  EXPECT_EQ(popup->relicImage->shape, engine::ImageShape::Circle);
}

}  // namespace
}  // namespace game
