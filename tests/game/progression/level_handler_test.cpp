/*
 * Checks how a LevelHandler turns a stored level into a value, a price and label texts, and how a
 * purchase moves the balance and the level. The level lives in the store under `dataKey`, so tests
 * steer a row by writing that key, either before activation, which fills the labels, or later,
 * with a frame stepped for the row to follow. TurretLimitTest adds a relic manager, because
 * purchases under two of the keys also rewrite the player's turret limit.
 */
#include "game/progression/level_handler.h"

#include <gtest/gtest.h>

#include "engine/ui/control.h"

#include <limits>
#include <string>

#include "game/core/constant.h"
#include "game/progression/relic_manager.h"
#include "game_fixture.h"

namespace game {
namespace {

// Counts refreshes, to see that activation goes through the virtual slot.
class CountingHandler : public LevelHandler {
  SCRAPLINE_COMPONENT(CountingHandler)

 public:
  // Does not call the base version, so the labels stay empty, which shows that only this one ran.
  void UpdateMainUI() override { ++refreshes; }
  int refreshes = 0;
};

class LevelHandlerTest : public GameFixture {
 protected:
  engine::Text* MakeLabel(const std::string& name) {
    return world.CreateEntity(name)->AddComponent<engine::Text>();
  }

  // A coin row: values 5..25, prices 100..1000 over 10 levels, with all three labels.
  template <class T = LevelHandler>
  T* MakeHandler(const std::string& key = "AttributeTurretAttackData") {
    engine::Entity* e = world.CreateEntity("Row");
    // Activation does the first refresh, so the entity stays off until the key, ranges and labels
    // are set. Added to an active entity, the handler could refresh before it has them.
    e->SetActive(false);
    T* handler = e->AddComponent<T>();
    handler->dataKey = key;
    // Both ranges run in a straight line from level 0 to maxLevel: level n has the value 5 + 2n
    // and the price 100 + 90n, so level 1 gives 7 and 190.
    handler->minValue = 5.0f;
    handler->maxValue = 25.0f;
    handler->maxLevel = 10;
    handler->minPrice = 100;
    handler->maxPrice = 1000;
    handler->infoTextFormat = "ATK +{0}%";
    level = MakeLabel("Level");
    info = MakeLabel("Info");
    price = MakeLabel("Price");
    handler->levelText = level;
    handler->infoText = info;
    handler->priceText = price;
    e->SetActive(true);
    return handler;
  }

  // These point to the labels of the latest MakeHandler call; a second row in the same test takes
  // them over.
  engine::Text* level = nullptr;
  engine::Text* info = nullptr;
  engine::Text* price = nullptr;
};

TEST_F(LevelHandlerTest, AbsentLevelIsZeroAndActivationFillsTheRow) {
  LevelHandler* handler = MakeHandler();
  // Nothing was stored under the key, and that reads as level 0 with the lower end of both ranges.
  EXPECT_EQ(handler->Level(), 0);
  EXPECT_EQ(handler->Value(), 5.0f);
  EXPECT_EQ(handler->Price(), 100);
  EXPECT_EQ(level->GetText(), "LV.0");
  EXPECT_EQ(info->GetText(), "ATK +5%");
  EXPECT_EQ(price->GetText(), "100");
  EXPECT_EQ(handler->PlayerDataString(), "PlayerCoinData");
}

TEST_F(LevelHandlerTest, TheRowFollowsItsLevelChangedElsewhereByTheEndOfTheFrame) {
  MakeHandler();
  StepFrames(1);
  // Written past the handler, so no purchase refreshes the row; it has to notice the change during
  // the next frame.
  Store().SetInt("AttributeTurretAttackData", 10);
  StepFrames(1);
  EXPECT_EQ(level->GetText(), "MAX");
  EXPECT_FALSE(price->GetEntity().IsActive()) << "a row at its maximum hides its price";
  Store().SetInt("AttributeTurretAttackData", 3);
  StepFrames(1);
  EXPECT_EQ(level->GetText(), "LV.3");
  Store().SetInt("AttributeTurretRangeData", 9);  // another row's level
  // A marker that any refresh would overwrite: if it survives the frame, the other key did not
  // touch this row.
  level->SetText("?");
  StepFrames(1);
  EXPECT_EQ(level->GetText(), "?");
}

TEST_F(LevelHandlerTest, APurchaseButtonBoundInSceneDataBuysALevel) {
  LevelHandler* handler = MakeHandler();
  Store().SetInt(Constant::PlayerCoinData, 100);
  auto* button = world.CreateEntity("BuyButton")->AddComponent<engine::Button>();
  // The button finds its action by name, with the target and method at the same index belonging
  // together. Scene data holds that name as text, so renaming the action in code would cut off the
  // buttons bound to it. A name the handler does not know is answered with false.
  button->clickTargets = {engine::Ref<engine::Component>(handler)};
  button->clickMethods = {"OnPurchase"};
  button->Click();
  EXPECT_EQ(Store().GetInt("AttributeTurretAttackData"), 1);
  EXPECT_EQ(Store().GetInt(Constant::PlayerCoinData), 0);
  EXPECT_FALSE(handler->OnUiAction("Sell", {}));
}

TEST_F(LevelHandlerTest, ExactBalanceBuysTheLevelAndRefreshesTheRow) {
  LevelHandler* handler = MakeHandler();
  // Exactly the price of level 0, so the comparison with the balance has to include equality.
  Store().SetInt(Constant::PlayerCoinData, 100);
  EXPECT_TRUE(handler->CanPurchase());
  handler->OnPurchase();
  EXPECT_EQ(Store().GetInt(Constant::PlayerCoinData), 0);
  EXPECT_EQ(Store().GetInt("AttributeTurretAttackData"), 1);
  // No frame was stepped: the purchase itself refreshes the labels.
  EXPECT_EQ(level->GetText(), "LV.1");
  EXPECT_EQ(info->GetText(), "ATK +7%");
  EXPECT_EQ(price->GetText(), "190");
}

TEST_F(LevelHandlerTest, TooSmallBalanceOfEachPaymentChangesNothing) {
  for (auto payment :
       {LevelHandler::Payment::Coin, LevelHandler::Payment::Gem, LevelHandler::Payment::Metal}) {
    LevelHandler* handler = MakeHandler();
    // Has to come before PlayerDataString, which picks the balance key by payment. 99 is one short
    // of the price of 100. All three rows share one level key, so a purchase slipping through in
    // one round would also show in the next.
    handler->payment = payment;
    Store().SetInt(handler->PlayerDataString(), 99);
    EXPECT_FALSE(handler->CanPurchase());
    handler->OnPurchase();
    EXPECT_EQ(Store().GetInt(handler->PlayerDataString()), 99);
    EXPECT_EQ(handler->Level(), 0);
  }
}

TEST_F(LevelHandlerTest, MaxLevelShowsMaxHidesThePriceAndRefusesPurchases) {
  // Stored before the row exists, so the very first refresh already meets the maximum.
  Store().SetInt("AttributeTurretAttackData", 10);
  Store().SetInt(Constant::PlayerCoinData, 5000);
  LevelHandler* handler = MakeHandler();
  EXPECT_TRUE(handler->IsMaxLevel());
  EXPECT_EQ(handler->Value(), 25.0f);
  EXPECT_EQ(level->GetText(), "MAX");
  EXPECT_FALSE(price->GetEntity().IsSwitchedOn());
  handler->OnPurchase();
  EXPECT_EQ(handler->Level(), 10);
  EXPECT_EQ(Store().GetInt(Constant::PlayerCoinData), 5000);

  // The metal screen's form has no MAX and never hides the price.
  price->GetEntity().SetActive(true);
  // The price was switched on by hand above because the main refresh had hidden it. This refresh
  // must leave it on and show the price at level 10, the upper end of the range.
  handler->UpdateMetalCreateUI();
  EXPECT_EQ(level->GetText(), "LV.10");
  EXPECT_EQ(price->GetText(), "1000");
  EXPECT_TRUE(price->GetEntity().IsSwitchedOn());
}

TEST_F(LevelHandlerTest, LevelAboveTheMaximumIsNotTheMaximum) {
  Store().SetInt("AttributeTurretAttackData", 12);
  Store().SetInt(Constant::PlayerCoinData, 1000);
  LevelHandler* handler = MakeHandler();
  // The maximum is matched by equality, so 12 of 10 does not count as reached. Value and price
  // stay at their upper ends, 25 and 1000, while the level goes on: the purchase takes 1000 and
  // makes it 13.
  EXPECT_FALSE(handler->IsMaxLevel());
  EXPECT_EQ(handler->Value(), 25.0f);
  EXPECT_EQ(handler->Price(), 1000);
  EXPECT_EQ(level->GetText(), "LV.12");
  handler->OnPurchase();
  EXPECT_EQ(handler->Level(), 13);
  EXPECT_EQ(Store().GetInt(Constant::PlayerCoinData), 0);
}

TEST_F(LevelHandlerTest, LevelAtTheIntegerLimitDoesNotWrap) {
  Store().SetInt("AttributeTurretAttackData", std::numeric_limits<int32_t>::max());
  // 5000 would cover the top price of 1000, so it is the level that stops the purchase. It is
  // refused before payment; taking the coins first would lose them for no level.
  Store().SetInt(Constant::PlayerCoinData, 5000);
  LevelHandler* handler = MakeHandler();
  handler->OnPurchase();
  EXPECT_EQ(handler->Level(), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(Store().GetInt(Constant::PlayerCoinData), 5000);
}

TEST_F(LevelHandlerTest, InfoShowsTruncatedOrFloatValues) {
  LevelHandler* handler = MakeHandler();
  // Equal ends fix the value at 12.9 for any level. The integer form cuts the fraction off, where
  // rounding would show 13.
  handler->minValue = handler->maxValue = 12.9f;
  handler->UpdateMainUI();
  EXPECT_EQ(info->GetText(), "ATK +12%");
  handler->useInt = false;
  handler->UpdateMainUI();
  EXPECT_EQ(info->GetText(), "ATK +12.9%");
  // The placeholder may carry its own format; F2 gives two decimals, so 12.9 becomes 12.90.
  handler->infoTextFormat = "{0:F2}s";
  handler->UpdateMainUI();
  EXPECT_EQ(info->GetText(), "12.90s");
}

TEST_F(LevelHandlerTest, UnsetLabelsAreSkipped) {
  LevelHandler* handler = MakeHandler();
  handler->levelText = nullptr;
  handler->priceText = nullptr;
  // Unlike the two labels set to null, this one is destroyed while the handler still refers to it,
  // and that must count as unset too.
  world.Destroy(&info->GetEntity());
  StepFrames(1);
  handler->UpdateMainUI();
  handler->UpdateMetalCreateUI();
  // The Text itself still exists, only the handler's link is gone, so it keeps what the activation
  // wrote.
  EXPECT_EQ(level->GetText(), "LV.0");
}

TEST_F(LevelHandlerTest, ActivationRefreshesThroughTheVirtualSlot) {
  auto* handler = MakeHandler<CountingHandler>();
  // Exactly one, since the handler was added while its entity was off and only the switch to on
  // refreshed it.
  EXPECT_EQ(handler->refreshes, 1);
  EXPECT_EQ(level->GetText(), "") << "the subclass's refresh ran instead of the base one";
  handler->GetEntity().SetActive(false);
  handler->GetEntity().SetActive(true);
  EXPECT_EQ(handler->refreshes, 2);
}

// The limit is the turret count level plus the apple relic's value without its fraction, plus 1.
// The relic's value is flat here, so buying a level of it does not change its share.
class TurretLimitTest : public LevelHandlerTest {
 protected:
  // A relic manager whose MysteriousApple level has the value `apple`.
  void MakeRelics(float apple) {
    engine::Entity* e = world.CreateEntity("Relics");
    auto* relics = e->AddComponent<RelicManager>();
    auto* appleLevel = world.CreateEntity("Apple")->AddComponent<RelicLevelHandler>();
    appleLevel->dataKey = Constant::RelicMysteriousAppleData;
    appleLevel->minValue = appleLevel->maxValue = apple;
    appleLevel->maxLevel = 5;
    // relicLevels is indexed by Relic, so it must be long enough for the apple's slot; the other
    // slots stay unset.
    relics->relicLevels.resize(10);
    relics->relicLevels[static_cast<size_t>(Relic::MysteriousApple)] = appleLevel;
  }
};

TEST_F(TurretLimitTest, TurretCountAttributeSetsTheLimit) {
  MakeRelics(1.7f);
  // The limit uses the level after the purchase: 2 becomes 3, and the price of 280 is well within
  // the 1000 coins.
  Store().SetInt(Constant::AttributeTurretCountData, 2);
  Store().SetInt(Constant::PlayerCoinData, 1000);
  LevelHandler* handler = MakeHandler(std::string(Constant::AttributeTurretCountData));
  EXPECT_TRUE(handler->DoesChangePlayerMaxTurretCount());
  handler->OnPurchase();
  EXPECT_EQ(Store().GetInt(Constant::PlayerMaxTurretCountData), 5);  // 3 + trunc(1.7) + 1
}

TEST_F(TurretLimitTest, AppleRelicSetsTheLimitAndOtherKeysDoNot) {
  MakeRelics(2.0f);
  Store().SetInt(Constant::PlayerGemData, 1000);
  LevelHandler* attack = MakeHandler("AttributeTurretAttackData");
  EXPECT_FALSE(attack->DoesChangePlayerMaxTurretCount());
  attack->payment = LevelHandler::Payment::Gem;
  attack->OnPurchase();
  // HasKey tells a limit that was never written from one written as 0, which GetInt could not.
  EXPECT_FALSE(Store().HasKey(Constant::PlayerMaxTurretCountData));

  // No turret count level is stored, so that part is 0. The apple's own level rises to 1, but its
  // value stays 2.
  LevelHandler* apple = MakeHandler(std::string(Constant::RelicMysteriousAppleData));
  apple->payment = LevelHandler::Payment::Gem;
  apple->OnPurchase();
  EXPECT_EQ(Store().GetInt(Constant::PlayerMaxTurretCountData), 3);  // 0 + 2 + 1
}

TEST_F(TurretLimitTest, WithoutRelicsTheLimitIsLeftAlone) {
  Store().SetInt(Constant::PlayerMaxTurretCountData, 4);
  Store().SetInt(Constant::PlayerCoinData, 1000);
  LevelHandler* handler = MakeHandler(std::string(Constant::AttributeTurretCountData));
  // Without a RelicManager the purchase still goes through and raises the level; only the limit is
  // not worked out, so the stored 4 remains.
  handler->OnPurchase();
  EXPECT_EQ(handler->Level(), 1);
  EXPECT_EQ(Store().GetInt(Constant::PlayerMaxTurretCountData), 4);
}

}  // namespace
}  // namespace game
