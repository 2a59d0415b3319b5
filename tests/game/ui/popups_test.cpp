/*
 * Checks the main screen's result popups and the shop by calling them directly and comparing the
 * shown texts with the stored values. The popup tests start from a stored time record of 1000, and
 * the shop tests add a ShopManager to the shop menu on top of that setup. Most checks follow the
 * call without a frame step, so popups and purchases must update texts and store before they
 * return.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/core/currency.h"
#include "game/ui/shop_manager.h"
#include "main_screen_fixture.h"

namespace game {
namespace {

class PopupsTest : public MainScreenFixture {
 protected:
  void SetUp() override {
    BuildScreen();
    // The record is kept as a string, which lets it hold results beyond the range of a 32-bit
    // integer.
    Store().SetString(Constant::TimeRecordData, "1000");
    StepFrames(1);
  }
  TimeResultPopupHandler& TimePopup() { return *screen->timeResultPopup; }
};

// The comparison is strict: 1000 against a record of 1000 leaves the store and the mark alone.
TEST_F(PopupsTest, TimeResultEqualToTheRecordIsNoNewRecord) {
  screen->ShowTimeResultPopup(1000, 77);
  EXPECT_TRUE(Shown(screen->timeResultPopup));
  EXPECT_FALSE(Shown(TimePopup().newRecordText));
  EXPECT_EQ(Store().GetString(Constant::TimeRecordData), "1000");
  EXPECT_EQ(TimePopup().recordText->text, "대미지: 1000");
  EXPECT_EQ(TimePopup().prevRecordText->text, "이전기록: 1000");
  EXPECT_EQ(TimePopup().coinText->text, "77");
}

TEST_F(PopupsTest, TimeResultAboveTheRecordReplacesIt) {
  screen->ShowTimeResultPopup(1001, 0);
  EXPECT_TRUE(Shown(TimePopup().newRecordText));
  EXPECT_EQ(Store().GetString(Constant::TimeRecordData), "1001");
  // The popup shows the record as it was before this result replaced it, so the old value has to
  // be read before the new one is stored.
  EXPECT_EQ(TimePopup().prevRecordText->text, "이전기록: 1000");

  screen->HideTimeResultPopup();
  EXPECT_FALSE(Shown(screen->timeResultPopup));
  screen->ShowTimeResultPopup(12345678901, 5);
  EXPECT_EQ(Store().GetString(Constant::TimeRecordData), "12345678901") << "beyond 32 bits";
  EXPECT_EQ(TimePopup().recordText->text, "대미지: 12345678901");
  // The mark is still on from the previous result, so showing a lower one has to switch it off
  // actively.
  screen->ShowTimeResultPopup(3, 5);
  EXPECT_FALSE(Shown(TimePopup().newRecordText)) << "the mark goes with a lower result";
}

TEST_F(PopupsTest, DamagedTimeRecordIsReplacedByTheNextResult) {
  // The whole text must be a number. "12x" counts as 0 rather than 12, so a result of 40 becomes
  // the record.
  Store().SetString(Constant::TimeRecordData, "12x");
  screen->ShowTimeResultPopup(40, 0);
  EXPECT_EQ(TimePopup().prevRecordText->text, "이전기록: 0");
  EXPECT_EQ(Store().GetString(Constant::TimeRecordData), "40");
}

TEST_F(PopupsTest, LevelUpAndBossResultPopupsShowTheirFigures) {
  Store().SetInt(Constant::PlayerLevelData, 4);
  screen->ShowLevelUpPopup();
  EXPECT_TRUE(Shown(screen->levelUpPopup));
  EXPECT_EQ(screen->levelUpPopup->levelText->text, "4");
  screen->HideLevelUpPopup();
  EXPECT_FALSE(Shown(screen->levelUpPopup));

  screen->ShowBossResultSucceedPopup(30, 50000);
  EXPECT_TRUE(Shown(screen->bossResultPopup));
  EXPECT_EQ(screen->bossResultText->text, "보스 사냥에 성공하셨습니다!");
  EXPECT_EQ(screen->bossResultGemText->text, "30");
  EXPECT_EQ(screen->bossResultCoinText->text, "50000");
  screen->HideBossResultPopup();
  // Success and failure share one popup and its texts, so the failure has to overwrite the 30 gems
  // and 50000 coins left by the success.
  screen->ShowBossResultFailPopup();
  EXPECT_TRUE(Shown(screen->bossResultPopup));
  EXPECT_EQ(screen->bossResultText->text, "보스 사냥에 실패하셨습니다");
  EXPECT_EQ(screen->bossResultGemText->text, "0");
  EXPECT_EQ(screen->bossResultCoinText->text, "0");
}

class ShopTest : public PopupsTest {
 protected:
  void SetUp() override {
    // The base setup must run first, since it builds the screen whose shop menu receives the
    // component.
    PopupsTest::SetUp();
    shop = screen->shopMenu->AddComponent<ShopManager>();
  }
  ShopManager* shop = nullptr;
};

TEST_F(ShopTest, TooFewGemsShowTheWarningAndChangeNothing) {
  // One gem short of the 100 that the first pack costs.
  Store().SetInt(Constant::PlayerGemData, 99);
  Store().SetInt(Constant::PlayerCoinData, 7);
  shop->PurchaseGoldPack("coinpack_01");
  EXPECT_EQ(Balance(Currency::Gem), 99);
  EXPECT_EQ(Balance(Currency::Coin), 7);
  EXPECT_TRUE(Shown(screen->warningText));
  EXPECT_EQ(screen->warningText->text, "보석이 부족합니다");
  // The store holds 7 coins, but the text still shows the 0 from before, since a refused purchase
  // returns without refreshing it.
  EXPECT_EQ(screen->playerCoinText->text, "0") << "the texts are not rewritten";
}

TEST_F(ShopTest, EachPackPaysItsGemsForItsCoins) {
  const struct {
    const char* id;
    int32_t gems, coins;
  } packs[] = {{"coinpack_01", 100, 100000},
               {"coinpack_02", 250, 300000},
               {"coinpack_03", 800, 1000000},
               {"coinpack_04", 3000, 5000000},
               {"coinpack_05", 5000, 10000000}};
  for (const auto& p : packs) {
    // The balance equals the price exactly, so a purchase must succeed at equality and leave 0
    // gems. The single starting coin shows that the pack is added to the balance and does not
    // replace it.
    Store().SetInt(Constant::PlayerGemData, p.gems);
    Store().SetInt(Constant::PlayerCoinData, 1);
    shop->PurchaseGoldPack(p.id);
    EXPECT_EQ(Balance(Currency::Gem), 0) << p.id;
    EXPECT_EQ(Balance(Currency::Coin), p.coins + 1) << p.id;
    EXPECT_EQ(screen->playerCoinText->text, std::to_string(p.coins + 1));
    EXPECT_EQ(screen->playerGemText->text, "0");
  }
  EXPECT_FALSE(Shown(screen->warningText));
}

TEST_F(ShopTest, CoinsStopAtTheCeiling) {
  Store().SetInt(Constant::PlayerGemData, 6000);
  Store().SetInt(Constant::PlayerCoinData, 1995000000);
  // 1995000000 + 10000000 would be 2005000000, so the balance stops at 1999999999. The full 5000
  // gems are still charged, leaving 1000 of 6000.
  shop->PurchaseGoldPack("coinpack_05");
  EXPECT_EQ(Balance(Currency::Coin), 1999999999);
  EXPECT_EQ(Balance(Currency::Gem), 1000);
}

TEST_F(ShopTest, UnknownPackOnlyRewritesTheTexts) {
  Store().SetInt(Constant::PlayerGemData, 300);
  Store().SetInt(Constant::PlayerCoinData, 20);
  // Pack names must match exactly: a missing zero or upper case matches no pack, so nothing is
  // charged and no warning appears.
  shop->PurchaseGoldPack("coinpack_1");
  shop->PurchaseGoldPack("COINPACK_01");
  EXPECT_EQ(Balance(Currency::Gem), 300);
  EXPECT_EQ(Balance(Currency::Coin), 20);
  EXPECT_EQ(screen->playerGemText->text, "300");
  EXPECT_EQ(screen->playerCoinText->text, "20");
  EXPECT_FALSE(Shown(screen->warningText));
}

TEST_F(ShopTest, SceneBoundButtonNamesItsPack) {
  Store().SetInt(Constant::PlayerGemData, 250);
  engine::Button* buy = MakeButton("Pack2", screen->shopMenu.Get());
  buy->clickTargets = {engine::Ref<engine::Component>(shop)};
  // The part before the colon names the action and the part after it is the argument passed along,
  // here the pack to buy.
  buy->clickMethods = {"PurchaseGoldPack:coinpack_02"};
  screen->ShowShopMenu();
  buy->Click();
  EXPECT_EQ(Balance(Currency::Gem), 0);
  EXPECT_EQ(Balance(Currency::Coin), 300000);
  // An action name has to match in full; the beginning of one is not accepted.
  EXPECT_FALSE(shop->OnUiAction("PurchaseGold", {}));
}

}  // namespace
}  // namespace game
