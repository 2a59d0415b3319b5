/*
 * Follows a skill button through its cooldown and a skill through its purchase with gems. A
 * cooldown is worked out from the button's base time, the level value and the relic when a battle
 * starts; dropping the skill starts the countdown, which the overlay and the counter show. Relic
 * and level values therefore have to be set before the battle begins. The purchase tests use the
 * store for both the gems and the bought mark.
 */
#include <string>

#include "engine/core/object/entity.h"
#include "game/core/constant.h"
#include "game/core/screen_texts.h"
#include "game/skill/skill_purchase_handler.h"
#include "game/ui/main_ui_manager.h"
#include "skill_fixture.h"

namespace game {
namespace {

class SkillButtonTest : public SkillFixture {
 protected:
  // The fixture builds the buttons in SkillType order, and the bomb is the first.
  SkillButtonHandler* Bomb() { return buttons[0]; }
  // The skill must be held before the tap. The tap is only queued, and the frame step makes the
  // game see it.
  void DropBomb() {
    manager->HoldSkill(SkillType::Bomb);
    TapGround(glm::vec3(0.0f));
    StepFrames(1);
  }
};

TEST_F(SkillButtonTest, TheCooldownIsShortenedByHolyWaterReadWhenTheBattleStarts) {
  SetValue(RelicLevel(Relic::HolyWater), 20.0f);
  StartSkillBattle();
  StepFrames(1);
  // The relic's 20 is a percentage: 10 × (1 − 0.20) = 8, while initCoolTime keeps the unshortened
  // 10.
  EXPECT_FLOAT_EQ(Bomb()->currentCoolTime, 8.0f);
  EXPECT_FLOAT_EQ(Bomb()->initCoolTime, 10.0f);

  DropBomb();
  EXPECT_FALSE(Bomb()->IsReady());
  // The button counts down from the frame of the drop on.
  EXPECT_NEAR(Bomb()->timer, 8.0f, FRAME + 1e-4f);
  EXPECT_EQ(Bomb()->timeText->GetText(), "8.0");
  EXPECT_NEAR(Bomb()->mask->FillAmount(), 1.0f, 0.01f);
  StepSeconds(4.0f);
  EXPECT_EQ(Bomb()->timeText->GetText(), "4.0");
  // The fill is measured against the shortened time: 4 of 8 seconds is 0.5, where the full 10
  // would give 0.4.
  EXPECT_NEAR(Bomb()->mask->FillAmount(), 0.5f, 0.01f);

  // A relic bought during the battle counts from the next battle on.
  SetValue(RelicLevel(Relic::HolyWater), 50.0f);
  StepFrames(1);
  EXPECT_FLOAT_EQ(Bomb()->currentCoolTime, 8.0f);
  EndBattle();
  StepFrames(1);
  StartSkillBattle();
  StepFrames(1);
  // The new relic value of 50 halves the 10 seconds.
  EXPECT_FLOAT_EQ(Bomb()->currentCoolTime, 5.0f);
  // Every battle starts with every skill ready.
  for (SkillButtonHandler* b : buttons) {
    EXPECT_TRUE(b->IsReady());
    EXPECT_EQ(b->mask->FillAmount(), 0.0f);
    EXPECT_EQ(b->timeText->GetText(), "");
  }
}

TEST_F(SkillButtonTest, ADurationSkillAddsItsLevelValueBeforeTheRelic) {
  buttons[3]->useDuration = true;
  SetValue(levels[3], 5.0f);
  SetValue(RelicLevel(Relic::HolyWater), 20.0f);
  StartSkillBattle();
  StepFrames(1);
  EXPECT_FLOAT_EQ(buttons[3]->initCoolTime, 15.0f);
  // The level value is added first: (10 + 5) × 0.8 = 12. Shortening before adding would give 10 ×
  // 0.8 + 5 = 13.
  EXPECT_FLOAT_EQ(buttons[3]->currentCoolTime, 12.0f);
}

TEST_F(SkillButtonTest, ACooledButtonIsReadyAgainWithAnEmptyOverlay) {
  StartSkillBattle();
  StepFrames(1);
  DropBomb();
  // Just before the end of the 10 seconds; the next step passes it at 10.1.
  StepSeconds(9.9f);
  EXPECT_FALSE(Bomb()->IsReady());
  StepSeconds(0.2f);
  EXPECT_TRUE(Bomb()->IsReady());
  EXPECT_EQ(Bomb()->mask->FillAmount(), 0.0f);
  EXPECT_EQ(Bomb()->timeText->GetText(), "");
  // Being held again shows that the manager accepts the skill, beyond what the button reports.
  manager->HoldSkill(SkillType::Bomb);
  EXPECT_TRUE(manager->IsHolding());
}

class SkillPurchaseTest : public SkillFixture {
 protected:
  // The entity stays inactive until key, price and label are set, since the handler writes its
  // price and checks for an earlier purchase when it is shown.
  SkillPurchaseHandler* MakePurchase(int32_t price) {
    engine::Entity* e = world.CreateEntity("HealPurchase");
    e->SetActive(false);
    auto* purchase = e->AddComponent<SkillPurchaseHandler>();
    purchase->dataKey = std::string(Constant::SkillHealPurchaseData);
    purchase->price = price;
    purchase->priceText = world.CreateEntity("Price", e)->AddComponent<engine::Text>();
    e->SetActive(true);
    return purchase;
  }
  int32_t Gems() { return store->GetInt(Constant::PlayerGemData); }
  int32_t Bought() { return store->GetInt(Constant::SkillHealPurchaseData); }
};

TEST_F(SkillPurchaseTest, GemsEqualToThePriceBuyTheSkillOnce) {
  store->SetInt(Constant::PlayerGemData, 300);
  SkillPurchaseHandler* purchase = MakePurchase(300);
  EXPECT_EQ(purchase->priceText->GetText(), "300");
  purchase->OnPurchase();
  EXPECT_EQ(Gems(), 0);
  EXPECT_EQ(Bought(), 1);
  EXPECT_FALSE(purchase->GetEntity().IsSwitchedOn());
  // Shown again later (the menu opens), a bought skill's button hides itself.
  purchase->GetEntity().SetActive(true);
  EXPECT_FALSE(purchase->GetEntity().IsSwitchedOn());
}

TEST_F(SkillPurchaseTest, TooFewGemsShowTheGemWarningAndSpendNothing) {
  engine::Entity* screen = world.CreateEntity("MainUI");
  auto* ui = screen->AddComponent<MainUIManager>();
  UseGameTexts(*ui);
  engine::Entity* warning = world.CreateEntity("Warning", screen);
  warning->SetActive(false);
  ui->warningText = warning->AddComponent<engine::Text>();
  // One gem below the price, the nearest case that must be refused.
  store->SetInt(Constant::PlayerGemData, 299);
  SkillPurchaseHandler* purchase = MakePurchase(300);
  purchase->OnPurchase();
  EXPECT_EQ(Gems(), 299);
  EXPECT_EQ(Bought(), 0);
  // A refused purchase leaves the button in place, so the player can try again.
  EXPECT_TRUE(purchase->GetEntity().IsSwitchedOn());
  EXPECT_TRUE(warning->IsSwitchedOn());
  EXPECT_EQ(ui->warningText->GetText(), "보석이 부족합니다");
}

}  // namespace
}  // namespace game
