/*
 * Builds the main screen with a game manager and battle controls, then drives the widgets through
 * public calls, stored values and queued input, and checks the texts, visibility and time scale
 * that follow. Several widgets pick up a change in a frame step, so those tests call StepFrames
 * between an action and its checks; the number switch, the report panel and direct Back calls are
 * checked without one. Balances, levels and the battle speed pass through the store, which the
 * tests both write and read.
 */
#include <gtest/gtest.h>

#include "engine/input/input_system.h"
#include "game/battle/battle_manager.h"
#include "game/core/game_manager.h"
#include "game/core/own_keys.h"
#include "game/progression/level_handler.h"
#include "game/ui/back_button_handler.h"
#include "game/ui/battle_controls.h"
#include "game/ui/battle_report_panel.h"
#include "game/ui/number_style_toggle.h"
#include "game/ui/purchase_feedback.h"
#include "main_screen_fixture.h"

namespace game {
namespace {

// A battle that neither spawns nor ends by itself.
class EndlessBattle : public BattleManager {
  SCRAPLINE_COMPONENT(EndlessBattle)
 public:
  void SetStage() override {}
  // The co_return makes the empty body a coroutine that finishes as soon as it runs; without it
  // the function would end without returning its Sequence.
  engine::Sequence CheckGameOver() override { co_return; }
  engine::Sequence StartBattle() override { co_return; }
};

// The main screen with the surviving game manager, its normal-battle template and the
// battle layout's own controls.
class OwnControlsTest : public MainScreenFixture {
 protected:
  void SetUp() override {
    // The template and the reference to it are set within one deferred section, so the manager is
    // fully wired when the section ends. StartNormalBattle later takes its battle from this
    // template.
    world.BeginDeferHooks();
    game = world.CreateEntity("GameManager")->AddComponent<GameManager>();
    engine::Entity* templ = world.CreateTemplate("NormalBattleManager");
    templ->AddComponent<EndlessBattle>();
    game->normalBattleManagerPrefab = engine::TemplateRef{"NormalBattleManager", templ};
    world.EndDeferHooks();
    BuildScreen();
    world.BeginDeferHooks();
    controls = Element("BattleControls")->AddComponent<BattleControls>();
    controls->speedButton = MakeButton("Speed", canvas, false);
    // The text is a child of the speed button, so it appears and disappears with it.
    controls->speedText = Label("SpeedText", &controls->speedButton->GetEntity());
    controls->speedFormat = "×{0}";
    controls->pauseButton = MakeButton("Pause", canvas, false);
    controls->pauseOverlay = Element("PauseOverlay", canvas, false);
    controls->enemyCountText = Label("EnemyCount", canvas, false);
    controls->enemyCountFormat = "남은 적 {0}";
    world.EndDeferHooks();
  }

  GameManager* game = nullptr;
  BattleControls* controls = nullptr;
};

TEST_F(OwnControlsTest, BattleControlsFollowTheBattleTheSpeedAndThePause) {
  StepFrames(1);
  EXPECT_FALSE(Shown(controls->speedButton));
  game->StartNormalBattle();
  // Set by hand because EndlessBattle spawns nothing, and only after StartNormalBattle, which
  // supplies the instance.
  BattleManager::instance->currentEnemyCount = 3;
  StepFrames(1);
  ASSERT_TRUE(Shown(controls->speedButton));
  EXPECT_TRUE(Shown(controls->pauseButton));
  EXPECT_EQ(controls->speedText->GetText(), "×1");
  EXPECT_EQ(controls->enemyCountText->GetText(), "남은 적 3");

  // Two steps of the cycle take the speed from 1 to 3, and the time scale follows it.
  controls->CycleBattleSpeed();
  controls->CycleBattleSpeed();
  StepFrames(1);
  EXPECT_EQ(controls->speedText->GetText(), "×3");
  EXPECT_EQ(world.Time().TimeScale(), 3.0f);

  EXPECT_TRUE(controls->OnUiAction("PauseBattle", {}));
  StepFrames(1);
  EXPECT_TRUE(Shown(controls->pauseOverlay));
  EXPECT_EQ(world.Time().TimeScale(), 0.0f);
  // Resuming must bring back the chosen speed of 3, not the default of 1, after the pause held the
  // time scale at 0.
  EXPECT_TRUE(controls->OnUiAction("ResumeBattle", {}));
  StepFrames(1);
  EXPECT_FALSE(Shown(controls->pauseOverlay));
  EXPECT_EQ(world.Time().TimeScale(), 3.0f);

  game->StopBattle();
  StepFrames(1);
  EXPECT_FALSE(Shown(controls->speedButton));
  EXPECT_FALSE(Shown(controls->enemyCountText));
  // The chosen speed outlives the battle in the store.
  EXPECT_EQ(Store().GetInt(OwnKey::BattleSpeedData), 3);
}

TEST_F(OwnControlsTest, TheNumberSwitchRewritesBalancesAndPricesAtOnce) {
  world.BeginDeferHooks();
  // The row sits in the attribute menu, which this test never opens, so its price shows whether
  // hidden texts are rewritten too.
  engine::Entity* row = Element("AttackRow", screen->attributeMenu.Get());
  auto* level = row->AddComponent<LevelHandler>();
  level->dataKey = Constant::AttributeTurretAttackData;
  level->maxLevel = 10;
  // Equal minimum and maximum prices keep the price at 12345 whatever the level.
  level->minPrice = 12345;
  level->maxPrice = 12345;
  level->priceText = Label("Price", row);
  engine::Entity* settings = Element("ShortNumberToggle", screen->settingsMenu.Get());
  settings->AddComponent<engine::Image>();
  auto* toggle = settings->AddComponent<engine::Toggle>();
  settings->AddComponent<NumberStyleToggle>()->toggle = toggle;
  world.EndDeferHooks();
  Store().SetInt(Constant::PlayerCoinData, 1999999999);
  StepFrames(1);
  screen->ShowSettingsMenu();
  StepFrames(1);
  EXPECT_FALSE(toggle->IsOn());
  EXPECT_FALSE(Store().HasKey(OwnKey::ShortNumberData)) << "showing the switch stores nothing";
  EXPECT_EQ(screen->playerCoinText->GetText(), "1999999999");

  // No frame is stepped from here on, so the texts must change inside SetIsOn itself. 1999999999
  // holds 19 units of 억 (100000000) and 9999 of 만 (10000), and the last 9999 is dropped; 12345
  // becomes 1만 2345.
  toggle->SetIsOn(true);
  EXPECT_EQ(Store().GetInt(OwnKey::ShortNumberData), 1);
  EXPECT_EQ(screen->playerCoinText->GetText(), "19억 9999만");
  EXPECT_EQ(level->priceText->GetText(), "1만 2345") << "a row of a closed menu too";
  toggle->SetIsOn(false);
  EXPECT_EQ(screen->playerCoinText->GetText(), "1999999999");
  EXPECT_EQ(level->priceText->GetText(), "12345");
}

TEST_F(OwnControlsTest, TheReportPanelDrawsTheBestTurretFirstWithAFullBar) {
  world.BeginDeferHooks();
  auto* panel = Element("Report")->AddComponent<BattleReportPanel>();
  panel->endText = Label("End");
  panel->quitText = "quit";
  panel->noTurretText = "none";
  panel->summaryText = Label("Summary");
  panel->summaryFormat = "{0} {1} {2} {3} {4}";
  panel->details = Element("Details");
  // Three rows for two turrets leave one to be switched off. The four row lists are parallel:
  // index i must mean the same row in each.
  for (int i = 0; i < 3; ++i) {
    engine::Entity* row = Element("Row" + std::to_string(i), panel->details.Get());
    panel->damageRows.emplace_back(row);
    panel->damageNames.emplace_back(Label("Name", row));
    panel->damageBars.emplace_back(Element("Bar", row)->AddComponent<engine::Image>());
    panel->damageValues.emplace_back(Label("Value", row));
  }
  panel->turretNames = {"cannon", "frost"};
  panel->legendTurretNames = {"laser"};
  panel->fullHeight = 1000;
  panel->compactHeight = 400;
  world.EndDeferHooks();

  BattleReport report;
  report.end = BattleEnd::Quit;
  report.stagesCleared = 4;
  report.coins = 12345;
  report.gems = 3;
  report.kills = 17;
  // The fraction is cut, not rounded: 125.9 seconds gives 2:05.
  report.seconds = 125.9;
  // The weaker turret comes first, so the panel has to sort. Each entry holds an index, the legend
  // flag and the damage: {0, true} picks "laser" from the legend names, {1, false} picks "frost".
  // Bars are relative to the best turret, so 200 / 800 fills 0.25.
  report.turrets = {{1, false, 200}, {0, true, 800}};
  panel->Show(report);
  EXPECT_EQ(panel->endText->GetText(), "quit");
  EXPECT_EQ(panel->summaryText->GetText(), "4 12345 3 17 2:05");
  EXPECT_EQ(panel->damageNames[0]->GetText(), "laser");
  EXPECT_FLOAT_EQ(panel->damageBars[0]->fillAmount, 1.0f);
  EXPECT_EQ(panel->damageNames[1]->GetText(), "frost");
  EXPECT_FLOAT_EQ(panel->damageBars[1]->fillAmount, 0.25f);
  EXPECT_EQ(panel->damageValues[1]->GetText(), "200");
  EXPECT_FALSE(panel->damageRows[2]->IsSwitchedOn()) << "a row for each turret only";

  report.end = BattleEnd::NoTurret;
  report.turrets.clear();
  panel->Show(report);
  EXPECT_EQ(panel->endText->GetText(), "none");
  EXPECT_FALSE(panel->details->IsSwitchedOn());
  auto* rect = panel->GetEntity().GetComponent<engine::UiRect>();
  EXPECT_EQ(rect->sizeDelta.y, 400.0f) << "the panel shrinks without its details";
  // The turret list is still empty here, so the full height comes from the way the battle ended,
  // not from the number of turrets.
  report.end = BattleEnd::Lost;
  panel->Show(report);
  EXPECT_EQ(rect->sizeDelta.y, 1000.0f);
  // A negative time is shown as zero.
  EXPECT_EQ(FightTimeText(-3.0), "0:00");
}

TEST_F(OwnControlsTest, APurchaseRowTintsAPriceItCannotPayAndPopsAfterAPurchase) {
  world.BeginDeferHooks();
  auto* level = Element("Attack")->AddComponent<LevelHandler>();
  level->dataKey = Constant::AttributeTurretAttackData;
  // Two levels spread 15 to 21 evenly in steps of 3: level 0 gives 15, level 1 gives 18 and level
  // 2 gives 21.
  level->maxLevel = 2;
  level->minValue = 15;
  level->maxValue = 21;
  level->minPrice = 100;
  level->maxPrice = 100;
  engine::Entity* row = Element("AttackRow");
  auto* clip = row->AddComponent<engine::AnimationClip>();
  clip->parameter = "Pop";
  clip->duration = 0.25f;
  auto* feedback = row->AddComponent<PurchaseFeedback>();
  feedback->purchase = &level->GetEntity();
  feedback->priceText = Label("Price", row);
  feedback->unpayableColor = engine::Color{1, 0, 0, 1};
  feedback->nextValueText = Label("NextValue", row);
  feedback->animator = row->AddComponent<engine::Animator>();
  world.EndDeferHooks();
  Store().SetInt(Constant::PlayerCoinData, 150);
  StepFrames(2);
  EXPECT_EQ(feedback->priceText->color, feedback->payableColor);
  EXPECT_EQ(feedback->nextValueText->GetText(), "15 → 18");
  // Taking up the initial level must not count as a purchase.
  EXPECT_FALSE(feedback->animator->IsPlaying("Pop"));

  // The price of 100 leaves 50 of the 150 coins, too few for the next level, so the same purchase
  // that starts the pop also turns the price to the unpayable colour.
  level->OnPurchase();
  StepFrames(1);
  EXPECT_TRUE(feedback->animator->IsPlaying("Pop")) << "the row pops after a purchase";
  EXPECT_EQ(feedback->priceText->color, feedback->unpayableColor) << "50 coins left";
  EXPECT_EQ(feedback->nextValueText->GetText(), "18 → 21");

  level->OnPurchase();  // refused: the balance does not cover it
  EXPECT_EQ(level->Level(), 1);
  // Written straight to the store, past the purchase and its price, to reach the maximum level of
  // 2.
  Store().SetInt(Constant::AttributeTurretAttackData, 2);
  StepFrames(1);
  EXPECT_EQ(feedback->nextValueText->GetText(), "") << "nothing after the maximum";
}

TEST_F(OwnControlsTest, BackClosesTheTopmostPopupInTheOrderTheyWereOpened) {
  world.BeginDeferHooks();
  auto* back = Element("BackButton")->AddComponent<BackButtonHandler>();
  // The list order matters: it decides between popups that were opened in the same frame.
  const std::pair<engine::Entity*, const char*> closable[] = {
      {screen->attributeMenu.Get(), "CloseAttributeMenu"},
      {screen->shopMenu.Get(), "HideShopMenu"},
      {screen->settingsMenu.Get(), "HideSettingsMenu"},
      {controls->pauseOverlay.Get(), "ResumeBattle"},
  };
  for (const auto& [popup, action] : closable) {
    back->popups.emplace_back(popup);
    // The pause overlay is closed by the battle controls and the others by the screen. Both
    // branches are cast to Component because the conditional operator needs one common pointer
    // type.
    back->closeTargets.emplace_back(popup == controls->pauseOverlay.Get()
                                        ? static_cast<engine::Component*>(controls)
                                        : static_cast<engine::Component*>(screen));
    back->closeActions.emplace_back(action);
  }
  world.EndDeferHooks();
  StepFrames(1);
  EXPECT_FALSE(back->Back()) << "nothing open outside a battle";

  screen->ShowSettingsMenu();
  StepFrames(1);
  // Both menus open between the same two frames, so the handler cannot tell which came first. The
  // shop is opened before the attribute menu yet closes before it, because it stands later in the
  // list; the settings menu, seen a frame earlier, stays beneath both.
  screen->ShowShopMenu();
  screen->OpenAttributeMenu();
  StepFrames(1);
  engine::GetInput(world).QueueBack();  // the key, seen in the next frame
  StepFrames(1);
  EXPECT_TRUE(Shown(screen->settingsMenu));
  EXPECT_FALSE(Shown(screen->shopMenu)) << "opened in the same frame: the later listed first";
  EXPECT_TRUE(Shown(screen->attributeMenu));
  EXPECT_TRUE(back->Back());
  EXPECT_FALSE(Shown(screen->attributeMenu));
  EXPECT_TRUE(Shown(screen->settingsMenu)) << "the first opened closes last";
  EXPECT_TRUE(back->Back());
  EXPECT_FALSE(Shown(screen->settingsMenu));

  game->StartNormalBattle();
  StepFrames(1);
  EXPECT_TRUE(back->Back()) << "in a battle with nothing open, the key pauses";
  EXPECT_TRUE(game->IsBattlePaused());
  // The overlay needs a frame to appear before the next press can close it.
  StepFrames(1);
  ASSERT_TRUE(Shown(controls->pauseOverlay));
  EXPECT_TRUE(back->Back());
  EXPECT_FALSE(game->IsBattlePaused()) << "and the next press resumes";

  game->StopBattle();
  StepFrames(1);
  // Set only now, because the first check of this test expects Back to return false when nothing
  // is open and no fallback exists.
  back->fallbackTarget = screen;  // the metal screen's goes back to the main screen
  back->fallbackAction = "ShowShopMenu";
  EXPECT_TRUE(back->Back()) << "outside a battle with nothing open, the fallback runs";
  EXPECT_TRUE(Shown(screen->shopMenu));
}

}  // namespace
}  // namespace game
