/*
 * Checks how metal is produced on both screens: the units needed per metal, the progress of each
 * creator, payouts, luck, taps, the speed-up and buying creators. Most cases save a starting
 * state, load the main scene, where the manager advances plain numbers, or go on to the metal
 * scene, where creator objects do the work, and then run an exact number of fixed steps. Starting
 * amounts lie just below a payout, so a few steps show both sides of it. The store carries
 * progress from one screen to the other.
 */
#include <gtest/gtest.h>

#include "game/metal/amount_per_metal.h"
#include "game/metal/metal_creator_level_handler.h"
#include "metal_fixture.h"

namespace game {
namespace {

class MetalProductionTest : public MetalFixture {};

// The amount is 400 × (1 - key / 100), halved during a speed-up and raised to at least 1. A key of
// 25 gives 300, or 150 when sped up; 99.9 leaves 0.4 and 150 goes negative, and both end at 1.
TEST(AmountPerMetal, FromTheVersatileKeyAndTheSpeedUpNeverBelowOne) {
  struct Case {
    float versatileKey;
    bool speedUp;
    int32_t expected;
  };
  for (const Case c :
       {Case{0, false, 400}, Case{25, false, 300}, Case{25, true, 150}, Case{50, true, 100},
        Case{99.9f, false, 1}, Case{100, false, 1}, Case{150, true, 1}}) {
    SCOPED_TRACE(c.versatileKey);
    EXPECT_EQ(ComputeAmountPerMetal(c.versatileKey, c.speedUp), c.expected);
  }
  // Halving stops at 1 but leaves 0 alone, as 0 marks an amount that is not known yet. It drops
  // the remainder, so 301 becomes 150, and doubling that gives 300 rather than 301.
  EXPECT_EQ(HalveAmountPerMetal(1), 1);
  EXPECT_EQ(HalveAmountPerMetal(0), 0) << "not computed yet";
  EXPECT_EQ(HalveAmountPerMetal(301), 150);
  EXPECT_EQ(DoubleAmountPerMetal(150), 300);
}

TEST_F(MetalProductionTest, TheManagerReadsTheRelicAndTheSpeedUpOnEveryMainSceneLoad) {
  Load("MainScene");
  EXPECT_EQ(manager->amountPerMetal, 400);
  // Every relic row refreshes the amount as the screen loads; the log shows it once.
  EXPECT_EQ(LogCount("AMOUNT PER METAL: "), 1);
  EXPECT_TRUE(LogHas("AMOUNT PER METAL: 400"));
  // Level 5 gives a key value of 25, hence 300 units, which the speed-up halves to 150.
  Store().SetInt(Constant::RelicVersatileKeyData, 5);
  Load("MetalCreateScene");
  gameManager->SpeedUpMetalCreate();
  Load("MainScene");
  EXPECT_EQ(manager->amountPerMetal, 150);
  EXPECT_EQ(LogCount("AMOUNT PER METAL: 150"), 1) << "a change is logged once";
  // A relic value of 100 would stop nothing and pay every step: the amount stays 1.
  Store().SetInt(Constant::RelicVersatileKeyData, 10);
  auto* relics = RelicManager::instance.Get();
  // Level 10 of 10 now gives the full 100, which computes to 0 units; the amount is raised to 1
  // and the log says so.
  relics->GetLevel(Relic::VersatileKey)->maxValue = 100.0f;
  manager->UpdateAmountPerMetal();
  EXPECT_EQ(manager->amountPerMetal, 1);
  EXPECT_TRUE(LogHas("is below 1"));
}

TEST_F(MetalProductionTest, ABoughtVersatileKeyLevelShortensTheMainScreensMetalAtOnce) {
  Load("MainScene");
  ASSERT_EQ(manager->amountPerMetal, 400);
  RelicLevelHandler* key = RelicManager::instance->GetLevel(Relic::VersatileKey);
  key->payment = LevelHandler::Payment::Gem;
  Store().SetInt(Constant::PlayerGemData, 10);
  // No scene is loaded between the purchase and the check, so the purchase itself has to reach the
  // manager: 400 × 0.95 = 380.
  key->OnPurchase();  // level 1: 5% shorter
  EXPECT_EQ(Store().GetInt(Constant::RelicVersatileKeyData), 1);
  EXPECT_EQ(manager->amountPerMetal, 380);
}

TEST_F(MetalProductionTest, ARelicRefreshDuringASpeedUpKeepsItHalvedUntilItsEnd) {
  Load("MainScene");
  gameManager->SpeedUpMetalCreate();
  // The round trip ends in a main scene that loads while the speed-up runs, so its amount is
  // already halved.
  Load("MetalCreateScene");
  Load("MainScene");
  ASSERT_EQ(manager->amountPerMetal, 200);
  // Opening the relic menu refreshes every relic row.
  RelicManager::instance->GetLevel(Relic::VersatileKey)->UpdateMainUI();
  EXPECT_EQ(manager->amountPerMetal, 200);
  // Had the refresh put the amount back to 400, ending the speed-up by doubling would give 800.
  gameManager->SpeedDownMetalCreate();
  EXPECT_EQ(manager->amountPerMetal, 400) << "back to normal, not doubled past it";
}

TEST_F(MetalProductionTest, MainScreenPaysOneMetalPer400StepsPerCreatorAndStoresEveryStep) {
  SaveCreators({0, 390});
  Load("MainScene");
  // The second creator goes from 390 to 400 on the tenth step, pays one metal and starts again at
  // 0, which the main screen stores at once.
  Steps(10);
  EXPECT_EQ(Metal(), 1);
  EXPECT_EQ(StoredAmount(0), 10);
  EXPECT_EQ(StoredAmount(1), 0);
  // Now the first creator reaches 400 and pays, while the second climbs from 0 to 390.
  Steps(390);
  EXPECT_EQ(Metal(), 2);
  EXPECT_EQ(manager->creatorAmounts, (std::vector<int32_t>{0, 390}));
}

// A faster battle runs three fixed steps where one ran; the idle economy keeps its pace, and
// a paused battle holds it.
TEST_F(MetalProductionTest, MainScreenProductionKeepsItsPaceUnderAFasterGameClock) {
  SaveCreators({0});
  Load("MainScene");
  world.Time().SetTimeScale(3.0f);
  // These 30 frames contain 90 fixed steps at triple speed, yet add 30 units.
  Steps(30);
  EXPECT_EQ(StoredAmount(0), 30);
  world.Time().SetTimeScale(2.0f);
  // The same at double speed: 31 units from 62 fixed steps, 61 in total.
  Steps(31);
  EXPECT_EQ(StoredAmount(0), 61);
  // With the clock stopped, 50 frames add nothing.
  world.Time().SetTimeScale(0.0f);
  Steps(50);
  EXPECT_EQ(StoredAmount(0), 61);
}

TEST_F(MetalProductionTest, MainScreenLuckAddsTwoUnitsAndALuckyCompletingStepPaysTwo) {
  Store().SetInt(Constant::RelicLuckyCloverData, 3);  // 30
  SaveCreators({0});
  Load("MainScene");
  Steps(1000);
  // 1000 steps of 1 or 2 units: about 1300 units.
  const int32_t units = Metal() * 400 + StoredAmount(0);
  EXPECT_GT(units, 1200);
  EXPECT_LT(units, 1400);

  Store().SetInt(Constant::RelicLuckyCloverData, 10);  // 100: every step is lucky
  Store().SetInt(Constant::PlayerMetalData, 0);
  // A lucky step adds two units: 399 becomes 401, which pays at 400 and carries 1 over. The same
  // luck makes the payout two metal.
  SaveCreators({399});
  Load("MainScene");
  Steps(1);
  EXPECT_EQ(Metal(), 2);
  EXPECT_EQ(StoredAmount(0), 1);
}

TEST_F(MetalProductionTest, MetalScreenCreatorsReadTheKeyForTheirLengthAndTheCloverForPayouts) {
  Store().SetInt(Constant::RelicVersatileKeyData, 5);  // 25: 300 units per metal
  Store().SetInt(Constant::RelicLuckyCloverData, 10);  // 100: every payout is lucky
  // Two units short of 300, so the first step shows plain progress and the second one the payout.
  SaveCreators({298});
  Load("MainScene");
  Load("MetalCreateScene");
  TurretMetalCreator* creator = Creators()[0];
  EXPECT_EQ(creator->amountPerMetal, 300);
  Steps(1);
  EXPECT_EQ(creator->CurrentAmount(), 299) << "luck doubles no step here, only the payout";
  EXPECT_EQ(Metal(), 0);
  Steps(1);
  EXPECT_EQ(Metal(), 2);
  EXPECT_EQ(creator->metalText->GetText(), "+2");
  EXPECT_EQ(creator->CurrentAmount(), 0);
}

TEST_F(MetalProductionTest, TheBalanceStaysAtTheCeilingWhileCreatorsCycle) {
  Store().SetInt(Constant::PlayerMetalData, GameManager::MAX_ITEM_COUNT);
  SaveCreators({399});
  Load("MainScene");
  // The first step completes the metal and the balance stays put; the second shows that the
  // creator has started a new cycle, at 1.
  Steps(2);
  EXPECT_EQ(Metal(), GameManager::MAX_ITEM_COUNT);
  EXPECT_EQ(StoredAmount(0), 1);
  Load("MetalCreateScene");
  // From 1, another 400 steps pass the payout once more, this time through a creator object.
  Steps(400);
  EXPECT_EQ(Metal(), GameManager::MAX_ITEM_COUNT);
}

TEST_F(MetalProductionTest, MetalScreenSpawnsSavedCreatorsThatFillTheirBarAndPopTheirLabel) {
  // The first creator shows plain progress, the second is two steps away from its payout.
  SaveCreators({0, 398});
  Load("MainScene");
  Load("MetalCreateScene");
  std::vector<TurretMetalCreator*> creators = Creators();
  ASSERT_EQ(creators.size(), 2u);
  // Creators are dragged here: the mover is on and the pointer off.
  EXPECT_TRUE(gameManager->GetEntity().GetComponent<TurretMover>()->IsEnabled());
  EXPECT_FALSE(gameManager->GetEntity().GetComponent<TurretPointer>()->IsEnabled());
  EXPECT_EQ(creators[1]->index, 1);
  // Index 1 is saved at x = -3 + 2 = -1.
  EXPECT_EQ(creators[1]->GetTransform().Position(), glm::vec3(-1.0f, 0.0f, 1.0f));
  EXPECT_EQ(creators[1]->CurrentAmount(), 398);
  Steps(1);
  EXPECT_EQ(StoredAmount(1), 399);
  // The bar shows the filled share of one metal, here a single unit out of 400.
  EXPECT_FLOAT_EQ(creators[0]->createSlider->Value(), 1.0f / 400.0f);
  Steps(1);
  // The payout step: one metal, "+1" shown for half a second, the store keeps 399.
  EXPECT_EQ(Metal(), 1);
  EXPECT_EQ(creators[1]->CurrentAmount(), 0);
  EXPECT_EQ(StoredAmount(1), 399);
  EXPECT_EQ(creators[1]->metalText->GetText(), "+1");
  EXPECT_TRUE(creators[1]->metalText->GetEntity().IsSwitchedOn());
  EXPECT_EQ(screen->playerMetalText->GetText(), "1");
  // Leaving right after the payout keeps the amount written on the step before it.
  Load("MainScene");
  // Two steps brought the first creator to 2. The second reads 399 because its payout step wrote
  // nothing to the store.
  EXPECT_EQ(manager->creatorAmounts, (std::vector<int32_t>{2, 399}));
  EXPECT_FALSE(gameManager->GetEntity().GetComponent<TurretMover>()->IsEnabled());
  EXPECT_TRUE(gameManager->GetEntity().GetComponent<TurretPointer>()->IsEnabled());
}

TEST_F(MetalProductionTest, TheLabelHidesHalfASecondAfterTheLastPayout) {
  SaveCreators({399});
  Load("MainScene");
  Load("MetalCreateScene");
  // One step completes the metal and starts the label's half second, which is 25 steps long.
  Steps(1);
  TurretMetalCreator* creator = Creators()[0];
  EXPECT_TRUE(creator->metalText->GetEntity().IsSwitchedOn());
  Steps(24);
  EXPECT_TRUE(creator->metalText->GetEntity().IsSwitchedOn());
  // 26 steps, or 0.52 s, have now passed since the payout; the exact boundary at 25 is left
  // unchecked.
  Steps(2);
  EXPECT_FALSE(creator->metalText->GetEntity().IsSwitchedOn());
}

TEST_F(MetalProductionTest, TapsHelpEveryCreatorAndABigHelpKeepsItsExcess) {
  // More than two metals' worth in one tap, so the excess over a single payout becomes visible.
  // Set before the load, which copies it to the helper.
  helpAmount = 900;
  Load("MainScene");
  Load("MetalCreateScene");
  helper->OnPointerDown({});  // no creators: nothing
  EXPECT_EQ(Metal(), 0);

  SaveCreators({10});
  Load("MainScene");
  Load("MetalCreateScene");
  ASSERT_EQ(helper->creators.size(), 1u);
  // 10 + 900 = 910 units; one payout takes 400 and leaves 510, still more than a full metal.
  helper->OnPointerDown({});
  TurretMetalCreator* creator = Creators()[0];
  EXPECT_EQ(Metal(), 1) << "one payout per call, whatever the help";
  EXPECT_EQ(creator->CurrentAmount(), 510);
  EXPECT_FLOAT_EQ(creator->createSlider->Value(), 1.0f) << "more than full shows full";
  // The next step adds a unit and pays again: 511 - 400 = 111.
  Steps(1);
  EXPECT_EQ(Metal(), 2);
  EXPECT_EQ(creator->CurrentAmount(), 111);
}

TEST_F(MetalProductionTest, TheSpeedUpHalvesEveryCreatorForItsLength) {
  SaveCreators({0});
  Load("MainScene");
  Load("MetalCreateScene");
  TurretMetalCreator* creator = Creators()[0];
  EXPECT_EQ(creator->amountPerMetal, 400);
  gameManager->SpeedUpMetalCreate();
  // A creator that is already running is halved at once, without a scene load.
  EXPECT_EQ(creator->amountPerMetal, 200);
  // A creator that starts during the speed-up starts halved too.
  Load("MainScene");
  Load("MetalCreateScene");
  EXPECT_EQ(Creators()[0]->amountPerMetal, 200);
}

TEST_F(MetalProductionTest, BuyingTheFirstCreatorOnAFreshSave) {
  Load("MainScene");
  Load("MetalCreateScene");
  auto* row = world.CreateEntity("CreatorRow")->AddComponent<MetalCreatorLevelHandler>();
  row->dataKey = std::string(Constant::MetalCreatorCountData);
  row->payment = LevelHandler::Payment::Metal;
  // Two levels between 0 and 200 make the prices 0 and then 100, so the first creator is free even
  // on an empty balance.
  row->maxLevel = 2;
  row->minPrice = 0;
  row->maxPrice = 200;
  row->priceText = world.CreateEntity("Price")->AddComponent<engine::Text>();
  row->text = world.CreateEntity("Caption")->AddComponent<engine::Text>();
  // Lets the new row have its first frame before anything is bought.
  Steps(1);
  EXPECT_EQ(row->Price(), 0);
  row->OnPurchase();
  EXPECT_EQ(Store().GetInt(Constant::MetalCreatorCountData), 1);
  // The purchase stores the place but no amount; the new creator and the manager both take the
  // absent amount as 0.
  EXPECT_FALSE(Store().HasKey(Constant::Indexed(Constant::MetalCreatorAmountData, 0)));
  std::vector<TurretMetalCreator*> creators = Creators();
  ASSERT_EQ(creators.size(), 1u);
  EXPECT_EQ(creators[0]->index, 0);
  const glm::vec3 place = creators[0]->GetTransform().Position();
  // The stored place has to match the object exactly, since the next load puts the creator back
  // from these two numbers.
  EXPECT_EQ(Store().GetFloat(Constant::Indexed(Constant::MetalCreatorPosXData, 0)), place.x);
  EXPECT_EQ(Store().GetFloat(Constant::Indexed(Constant::MetalCreatorPosZData, 0)), place.z);
  EXPECT_EQ(creators[0]->CurrentAmount(), 0);
  EXPECT_TRUE(creators[0]->spawn->IsSwitchedOn());
  // The purchase also reaches the manager's list and the tap helper at once, without a reload.
  EXPECT_EQ(manager->creatorAmounts, (std::vector<int32_t>{0}));
  EXPECT_EQ(helper->creators.size(), 1u);
  EXPECT_EQ(row->priceText->GetText(), "100");

  // The second costs 100 metal: refused, with the metal screen's warning.
  row->OnPurchase();
  EXPECT_EQ(screen->warningText->GetText(), "고철이 부족합니다");
  // Exactly the price: the purchase goes through and leaves 0.
  Store().SetInt(Constant::PlayerMetalData, 100);
  row->OnPurchase();
  EXPECT_EQ(Metal(), 0);
  EXPECT_EQ(row->text->GetText(), "MAX");
  EXPECT_FALSE(row->priceText->GetEntity().IsSwitchedOn());
  // At the top level the refusal has its own warning, and no further creator appears.
  row->OnPurchase();
  EXPECT_EQ(screen->warningText->GetText(), "최대 레벨입니다");
  EXPECT_EQ(Creators().size(), 2u);
  StepFrames(60);
  EXPECT_FALSE(creators[0]->spawn->IsSwitchedOn()) << "the purchase effect lasts a second";
}

TEST_F(MetalProductionTest, DamagedSavedProgressReadsZero) {
  // A negative amount is logged and taken as 0, so it does not lengthen the first metal.
  SaveCreators({-50});
  Load("MainScene");
  EXPECT_EQ(manager->creatorAmounts, (std::vector<int32_t>{0}));
  EXPECT_TRUE(LogHas("is negative"));
  // The largest 32-bit integer cannot take one more unit, so the payout has to avoid adding past
  // it.
  Store().SetInt(Constant::Indexed(Constant::MetalCreatorAmountData, 0), 2147483647);
  Load("MainScene");
  Steps(1);
  EXPECT_EQ(Metal(), 1) << "a huge amount pays and shrinks without overflowing";
}

}  // namespace
}  // namespace game
