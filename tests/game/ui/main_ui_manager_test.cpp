/*
 * Drives the main screen through its own methods and through its controls, and checks the texts,
 * menus, settings and battle layout that result. Most state lives in the store: tests write values
 * there, step a frame or call an update, and then read what the screen shows. The first stepped
 * frame matters, because it is when the screen takes over stored values; what is written before it
 * tests loading, and what is written after it tests following. The second fixture adds a game
 * manager and a battle template, so that real button presses can start and end a battle.
 */
#include "game/ui/main_ui_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_system.h"
#include "engine/audio/silent_audio_backend.h"
#include "game/battle/battle_manager.h"
#include "game/core/amount_text.h"
#include "game/core/auto_off.h"
#include "game/core/game_manager.h"
#include "game/sound/sound_manager.h"
#include "main_screen_fixture.h"

namespace game {
namespace {

class MainUIManagerTest : public MainScreenFixture {
 protected:
  // No frame is stepped here, so a test can still fill the store before the screen's first run
  // reads it.
  void SetUp() override { BuildScreen(); }
};

TEST_F(MainUIManagerTest, FirstRunFillsTheTextsFromTheStore) {
  Store().SetInt(Constant::PlayerCoinData, 1234);
  Store().SetInt(Constant::PlayerGemData, 56);
  Store().SetInt(Constant::PlayerMetalData, 1999999999);
  Store().SetInt(Constant::TurretCountData, 2);
  Store().SetInt(Constant::LegendTurretCountData, 1);
  Store().SetInt(Constant::PlayerMaxTurretCountData, 5);
  Store().SetInt(Constant::PlayerLevelData, 3);
  // An odd starting value, so that the full bar expected below can only come from the screen's
  // first run.
  stageBar->SetValue(0.2f);
  StepFrames(1);

  EXPECT_EQ(MainUIManager::instance.Get(), screen);
  EXPECT_EQ(screen->playerCoinText->text, "1234");
  EXPECT_EQ(screen->playerGemText->text, "56");
  EXPECT_EQ(screen->playerMetalText->text, "1999999999");
  // Ordinary and legend turrets share one limit: 2 + 1 of 5.
  EXPECT_EQ(screen->turretCountText->text, "3/5");
  EXPECT_EQ(screen->playerLevelText->text, "3");
  EXPECT_FLOAT_EQ(stageBar->Value(), 1.0f);
  EXPECT_FALSE(Shown(screen->stageText)) << "no stage text outside a battle";
}

TEST_F(MainUIManagerTest, TextsFollowTheStoreByTheEndOfTheFrame) {
  // The first run is over before the values change, so the texts below can only be right if the
  // screen follows the store.
  StepFrames(1);
  // Values changed from anywhere, with no refresh asked for: each text shows its value once
  // the frame in which it changed is over.
  Store().SetInt(Constant::PlayerCoinData, 100);
  Store().SetInt(Constant::PlayerGemData, 7);
  Store().SetInt(Constant::PlayerMetalData, 12);
  Store().SetInt(Constant::PlayerLevelData, 4);
  Store().SetInt(Constant::TurretCountData, 0);
  Store().SetInt(Constant::PlayerMaxTurretCountData, 1);
  StepFrames(1);
  EXPECT_EQ(screen->playerCoinText->text, "100");
  EXPECT_EQ(screen->playerGemText->text, "7");
  EXPECT_EQ(screen->playerMetalText->text, "12");
  EXPECT_EQ(screen->playerLevelText->text, "4");
  EXPECT_EQ(screen->turretCountText->text, "0/1");

  // Damaged counts add up without overflowing.
  Store().SetInt(Constant::TurretCountData, 2147483647);
  Store().SetInt(Constant::LegendTurretCountData, 2147483647);
  StepFrames(1);
  // Twice 2147483647 is past the range of a signed 32-bit integer, so the sum has to be made in a
  // wider type.
  EXPECT_EQ(screen->turretCountText->text, "4294967294/1");

  // A screen that is gone listens no more.
  world.Destroy(&screen->GetEntity());
  StepFrames(1);
  // This change would reach the destroyed screen if its listener were still connected. There is
  // nothing to compare; getting through the frame is the test.
  Store().SetInt(Constant::PlayerCoinData, 5);
  StepFrames(1);
}

TEST_F(MainUIManagerTest, NormalStageTextReadsChapterAndStep) {
  StepFrames(1);
  const struct {
    int32_t stage;
    const char* text;
  } cases[] = {{1, "STAGE 1-1"},
               {9, "STAGE 1-9"},
               {10, "STAGE 2-1"},
               {447, "STAGE 50-6"},
               {891, "STAGE 99-9"}};
  for (const auto& c : cases) {
    Store().SetInt(Constant::NormalStageData, c.stage);
    screen->UpdateNormalStageText();
    EXPECT_EQ(screen->stageText->text, c.text) << "stage " << c.stage;
    // Dividing by 892 keeps the bar just short of full at stage 891.
    EXPECT_FLOAT_EQ(stageBar->Value(), static_cast<float>(c.stage) / 892.0f);
  }
  EXPECT_FALSE(stageAnimator->IsPlaying("Move")) << "a plain update does not move the text";
  // The lowest 32-bit value, spelled as a subtraction because 2147483648 does not fit an int.
  // Taking 1 from it needs a wider type; the division then truncates toward zero to -238609294
  // remainder -3, and adding 1 to each gives -238609293 and -2.
  EXPECT_EQ(NormalStageLabel("STAGE {0}-{1}", -2147483647 - 1), "STAGE -238609293--2")
      << "no overflow";
}

TEST_F(MainUIManagerTest, StageAdvanceMovesTheTextAndOtherBattlesShowTheirNames) {
  StepFrames(1);
  // Outside a battle the first run leaves the stage text hidden, so it is switched on before the
  // text is advanced.
  screen->ShowStageText();
  Store().SetInt(Constant::NormalStageData, 12);
  screen->UpgradeNormalStageText();
  EXPECT_EQ(screen->stageText->text, "STAGE 2-3");
  EXPECT_TRUE(stageAnimator->IsPlaying("Move"));

  // Lets the first move run out. Otherwise the check after the boss text could pass on the
  // animation that the stage advance started.
  StepSeconds(1.0f);
  ASSERT_FALSE(stageAnimator->IsPlaying("Move"));
  screen->UpdateBossStageText();
  EXPECT_EQ(screen->stageText->text, "BOSS");
  EXPECT_FLOAT_EQ(stageBar->Value(), 1.0f);
  EXPECT_TRUE(stageAnimator->IsPlaying("Move"));

  // The first argument is the length of the course and the second the part that fills the bar: 10
  // / 40 = 0.25. A length of 0 must give an empty bar instead of a division by zero.
  screen->UpdateTimeStageText(40.0f, 10.0f);
  EXPECT_EQ(screen->stageText->text, "TIME");
  EXPECT_FLOAT_EQ(stageBar->Value(), 0.25f);
  screen->UpdateTimeStageText(0.0f, 10.0f);
  EXPECT_FLOAT_EQ(stageBar->Value(), 0.0f) << "a course of no length";

  screen->UpdateMainStageText();
  EXPECT_FLOAT_EQ(stageBar->Value(), 1.0f);
  EXPECT_FALSE(Shown(screen->stageText));
}

TEST_F(MainUIManagerTest, SkipIsOfferedFromLevelTwoBelowTheMiddleStage) {
  StepFrames(1);
  const struct {
    // The offer needs level 2 or more and a stage below 446, which is half of 892. The pairs 445
    // and 446 at level 2, and levels 1 and 2 at stage 445, pin both edges.
    int32_t level, stage;
    bool shown;
  } cases[] = {{1, 1, false}, {1, 445, false}, {2, 445, true}, {2, 446, false},
               {2, 1, true},  {5, 891, false}, {0, 100, false}};
  for (const auto& c : cases) {
    // ShowSkipButton only ever switches the button on, so a button left over from the previous
    // case would hide a wrong answer.
    screen->HideSkipButton();
    Store().SetInt(Constant::PlayerLevelData, c.level);
    Store().SetInt(Constant::NormalStageData, c.stage);
    screen->ShowSkipButton();
    EXPECT_EQ(Shown(screen->skipButton), c.shown) << "level " << c.level << " stage " << c.stage;
  }
  // Outside the rule the button is left as it is.
  screen->skipButton->GetEntity().SetActive(true);
  Store().SetInt(Constant::PlayerLevelData, 1);
  screen->ShowSkipButton();
  EXPECT_TRUE(Shown(screen->skipButton));
}

TEST_F(MainUIManagerTest, WarningsShowTheirTexts) {
  StepFrames(1);
  const struct {
    Warning warning;
    const char* text;
  } cases[] = {{Warning::LackOfCoin, "골드가 부족합니다"},
               {Warning::LackOfGem, "보석이 부족합니다"},
               {Warning::LackOfMetal, "고철이 부족합니다"},
               {Warning::IsMaxLevel, "최대 레벨입니다"},
               {Warning::IsMaxCount, "최대 개수입니다"},
               {Warning::IsBelowLevel, "승급 레벨이 너무 낮습니다"},
               {static_cast<Warning>(6), ""},
               {static_cast<Warning>(-1), ""}};
  // The casts of 6 and -1 match none of the six named warnings. The line is still switched on for
  // them, but with an empty text, so an unknown value must not index past the list.
  for (const auto& c : cases) {
    screen->ShowWarning(c.warning);
    EXPECT_TRUE(Shown(screen->warningText));
    EXPECT_EQ(screen->warningText->text, c.text) << static_cast<int>(c.warning);
  }
}

TEST_F(MainUIManagerTest, ASecondWarningRestartsTheLine) {
  // The line hides itself after one second. The second warning comes at 0.6 s; at 1.2 s the first
  // would have run out, but the second is only 0.6 s old. Another 0.5 s brings it to 1.1 s, past
  // its time.
  screen->warningText->GetEntity().AddComponent<AutoOff>()->timeToLive = 1.0f;
  StepFrames(1);
  screen->ShowWarning(Warning::LackOfCoin);
  StepSeconds(0.6f);
  screen->ShowWarning(Warning::IsMaxCount);
  EXPECT_EQ(screen->warningText->text, "최대 개수입니다");
  StepSeconds(0.6f);
  EXPECT_TRUE(Shown(screen->warningText)) << "the second warning gets its full time";
  StepSeconds(0.5f);
  EXPECT_FALSE(Shown(screen->warningText));
}

TEST_F(MainUIManagerTest, MainMenusAreExclusiveAndCloseScrolledToTop) {
  StepFrames(1);
  screen->OpenSkillMenu();
  EXPECT_TRUE(Shown(screen->skillMenu));
  ListOf(screen->skillMenu)->ScrollBy(150.0f);
  // Makes sure the list really moved; without that, the offset of 0 after closing would prove
  // nothing.
  ASSERT_FLOAT_EQ(ListOf(screen->skillMenu)->ScrollOffset(), 150.0f);

  screen->OpenSkillMenu();
  EXPECT_FALSE(Shown(screen->skillMenu)) << "a second open closes it";
  EXPECT_FLOAT_EQ(ListOf(screen->skillMenu)->ScrollOffset(), 0.0f);

  screen->OpenSkillMenu();
  ListOf(screen->skillMenu)->ScrollBy(80.0f);
  // Opening another main menu closes the open one by the same path as a second press, so the
  // list's scroll has to be back at the top here too.
  screen->OpenTurretMenu();
  EXPECT_TRUE(screen->IsTurretMenuOpened());
  EXPECT_FALSE(Shown(screen->skillMenu));
  EXPECT_FLOAT_EQ(ListOf(screen->skillMenu)->ScrollOffset(), 0.0f);

  screen->CloseAllMenu();
  EXPECT_FALSE(screen->IsTurretMenuOpened());
  EXPECT_FALSE(Shown(screen->attributeMenu) || Shown(screen->relicMenu));
}

TEST_F(MainUIManagerTest, SceneBoundControlsReachTheScreenByActionName) {
  StepFrames(1);
  engine::Button* open = MakeButton("OpenBattle");
  // Targets and methods are parallel lists: entry i of one belongs to entry i of the other.
  open->clickTargets = {engine::Ref<engine::Component>(screen)};
  open->clickMethods = {"ShowBattleMenu"};
  open->Click();
  EXPECT_TRUE(screen->IsBattleMenuOpened());

  EXPECT_TRUE(screen->OnUiAction("HideBattleMenu", {}));
  EXPECT_FALSE(screen->IsBattleMenuOpened());
  Store().SetInt(Constant::PlayerCoinData, 70);
  EXPECT_TRUE(screen->OnUiAction(REFRESH_AMOUNTS_ACTION, {}));
  EXPECT_EQ(screen->playerCoinText->text, "70");
  // The controls the screen binds itself are bound once, by the screen.
  EXPECT_FALSE(screen->OnUiAction("BGMSliderChanged", 0.3f));
  EXPECT_FALSE(Store().HasKey(Constant::BGMVolume));
  EXPECT_FALSE(screen->OnUiAction("StartEverything", {}));
}

TEST_F(MainUIManagerTest, SettingsControlsShowAndStoreTheSettings) {
  // A stored volume outside the slider's range is shown clamped, and left as it is.
  Store().SetFloat(Constant::BGMVolume, 1.7f);
  Store().SetFloat(Constant::SFXVolume, 0.25f);
  Store().SetInt(Constant::Mute, 1);
  StepFrames(1);
  EXPECT_FLOAT_EQ(screen->bgmSlider->Value(), 1.0f);
  EXPECT_FLOAT_EQ(screen->sfxSlider->Value(), 0.25f);
  EXPECT_TRUE(screen->muteToggle->IsOn());
  // Loading moves the slider to 1.0, yet the store must keep 1.7. If setting the control at load
  // ran the change handler, the clamped value would overwrite the stored one.
  EXPECT_FLOAT_EQ(Store().GetFloat(Constant::BGMVolume), 1.7f)
      << "setting the sliders stores nothing";
  EXPECT_EQ(Store().GetInt(Constant::Mute), 1);

  // From here on the controls act as the player would move them, and the store is checked without
  // stepping a frame: the handlers write at once. A volume of 0 is a value like any other and is
  // stored too.
  screen->bgmSlider->SetValue(0.4f);
  screen->sfxSlider->SetValue(0.0f);
  screen->muteToggle->SetIsOn(false);
  EXPECT_FLOAT_EQ(Store().GetFloat(Constant::BGMVolume), 0.4f);
  EXPECT_FLOAT_EQ(Store().GetFloat(Constant::SFXVolume), 0.0f);
  EXPECT_EQ(Store().GetInt(Constant::Mute), 0);
  screen->muteToggle->SetIsOn(true);
  EXPECT_EQ(Store().GetInt(Constant::Mute), 1);
}

TEST_F(MainUIManagerTest, SettingsControlsDriveTheSoundManager) {
  world.AddSystem<engine::AudioSystem>(std::make_unique<engine::SilentAudioBackend>());
  engine::Entity* prefab = world.CreateTemplate("EffectSource");
  prefab->AddComponent<engine::AudioSource>();
  // The background source and the template must be set before the manager's hooks run, since its
  // effect sources are made from that template.
  world.BeginDeferHooks();
  engine::Entity* holder = world.CreateEntity("SoundManager");
  auto* sound = holder->AddComponent<SoundManager>();
  sound->backgroundSource =
      world.CreateEntity("Background", holder)->AddComponent<engine::AudioSource>();
  sound->audioPrefab = {"EffectSource", prefab};
  world.EndDeferHooks();
  StepFrames(1);
  // Index 19 is a late entry of the pool, so a change that reached only the first sources would be
  // noticed. The bounds-checked access also fails if fewer than twenty were made.
  engine::AudioSource* effect = sound->effectSources.at(19).Get();

  screen->bgmSlider->SetValue(0.4f);
  screen->sfxSlider->SetValue(0.2f);
  screen->muteToggle->SetIsOn(true);
  EXPECT_FLOAT_EQ(sound->backgroundSource->Volume(), 0.4f);
  EXPECT_FLOAT_EQ(effect->Volume(), 0.2f);
  EXPECT_TRUE(sound->backgroundSource->IsMuted());
  EXPECT_TRUE(effect->IsMuted());
  screen->muteToggle->SetIsOn(false);
  EXPECT_FALSE(effect->IsMuted());
  // Muting is kept apart from the volume: after unmuting, the source is back at 0.2 without the
  // slider being touched.
  EXPECT_FLOAT_EQ(effect->Volume(), 0.2f);
}

TEST_F(MainUIManagerTest, FirstRunOnAFreshStoreStoresNoSetting) {
  StepFrames(1);
  // Asks for the keys and not the values, because a read that falls back to a default could not
  // tell an unwritten setting from one stored at load.
  EXPECT_FALSE(Store().HasKey(Constant::BGMVolume));
  EXPECT_FALSE(Store().HasKey(Constant::SFXVolume));
  EXPECT_FALSE(Store().HasKey(Constant::Mute));
  EXPECT_FALSE(screen->muteToggle->IsOn());
  EXPECT_TRUE(Shown(screen->tutorial)) << "the tutorial runs until it was finished";
}

TEST_F(MainUIManagerTest, FinishedTutorialStaysHidden) {
  Store().SetInt(Constant::TutorialFinished, 1);
  StepFrames(1);
  EXPECT_FALSE(Shown(screen->tutorial));
}

TEST_F(MainUIManagerTest, PanelsAndPopupsShowAndHide) {
  StepFrames(1);
  screen->ShowShopMenu();
  screen->ShowSettingsMenu();
  screen->ShowBossBattleMenu();
  screen->ShowSkipPopup();
  screen->ShowBattleEndPanel();
  screen->ShowRemoveTurretButton();
  screen->ShowRemoveTurretPopup();
  screen->ShowRelicGetPopup(Relic::Knife);
  for (const engine::Ref<engine::Entity>& e :
       {screen->shopMenu, screen->settingsMenu, screen->bossBattleMenu, screen->skipPopup,
        screen->battleEndPanel, screen->removeTurretPopup}) {
    EXPECT_TRUE(Shown(e)) << e->Name();
  }
  EXPECT_TRUE(screen->relicGetPopup->GetEntity().IsSwitchedOn());
  EXPECT_TRUE(Shown(screen->removeTurretButton)) << "no battle runs";
  screen->HideShopMenu();
  screen->HideSettingsMenu();
  screen->HideBossBattleMenu();
  screen->HideSkipPopup();
  screen->HideRemoveTurretButton();
  screen->HideRemoveTurretPopup();
  screen->HideRelicGetPopup();
  // The battle end panel is left out of this second list, as nothing above hides it.
  for (const engine::Ref<engine::Entity>& e :
       {screen->shopMenu, screen->settingsMenu, screen->bossBattleMenu, screen->skipPopup,
        screen->removeTurretPopup}) {
    EXPECT_FALSE(Shown(e)) << e->Name();
  }
  EXPECT_FALSE(screen->relicGetPopup->GetEntity().IsSwitchedOn());
  EXPECT_FALSE(Shown(screen->removeTurretButton));
}

TEST_F(MainUIManagerTest, EveryOperationSkipsUnsetReferences) {
  MainUIManager* bare = world.CreateEntity("BareUI")->AddComponent<MainUIManager>();
  bare->mainButtons.emplace_back();  // a list entry left empty
  bare->skillButtons.resize(2);
  StepFrames(1);
  bare->UpdateCoinText();
  bare->UpdateTurretCountText();
  bare->UpgradeNormalStageText();
  bare->UpdateTimeStageText(1.0f, 1.0f);
  bare->OpenSkillMenu();
  // The second call takes the closing branch, so both ways through the menu switch meet the unset
  // references.
  bare->OpenSkillMenu();
  bare->CloseAllMenu();
  bare->ReadyToBattle();
  bare->ReadyToMain();
  bare->ShowSkipButton();
  bare->ShowWarning(Warning::LackOfGem);
  bare->ShowBossResultSucceedPopup(1, 2);
  bare->ShowTimeResultPopup(5, 6);
  bare->ShowLevelUpPopup();
  bare->ShowRelicGetPopup(Relic::Knife);
  bare->UpdateBossTimerButton(9);
  bare->UpdateBGMVolume();
  bare->UpdateMute();
  bare->BGMSliderChanged(0.5f);
  EXPECT_FALSE(bare->IsTurretMenuOpened());
  // The handler stores the volume although no slider and no sound manager are there.
  EXPECT_FLOAT_EQ(Store().GetFloat(Constant::BGMVolume), 0.5f);
}

// The battle layout, entered and left through the real buttons and battle controller.
class BattleLayoutTest : public MainScreenFixture {
 protected:
  // The game manager exists before the screen is built, and its battle template is set while hooks
  // are deferred, so a press on the battle button can start a battle at once.
  void SetUp() override {
    world.BeginDeferHooks();
    engine::Entity* e = world.CreateEntity("GameManager");
    game = e->AddComponent<GameManager>();
    engine::Entity* templ = world.CreateTemplate("NormalBattleManager");
    templ->AddComponent<BattleManager>();
    game->normalBattleManagerPrefab = engine::TemplateRef{"NormalBattleManager", templ};
    world.EndDeferHooks();
    BuildScreen();
    moveSwitch = screen->moveTurretToggle.Get();
    // Records the switch's changes in order. A test clears the list after its own setup, so that
    // it holds only what the battle caused.
    moveSwitch->changed.Connect([this](bool on) { moveChanges.push_back(on); });
  }

  GameManager* game = nullptr;
  engine::Toggle* moveSwitch = nullptr;
  std::vector<bool> moveChanges;
};

TEST_F(BattleLayoutTest, NormalBattleButtonSwitchesToTheBattleLayout) {
  Store().SetInt(Constant::SkillHealPurchaseData, 1);
  Store().SetInt(Constant::SkillPowerupPurchaseData, 2);  // only 1 means bought
  Store().SetInt(Constant::PlayerLevelData, 2);
  StepFrames(1);
  screen->ShowBattleMenu();
  screen->skillButtons[0]->SetInteractable(false);  // the bomb keeps its own state
  moveSwitch->SetIsOn(true);
  // Drops the change made by switching moving on just above, leaving the battle's single "false"
  // as the only entry.
  moveChanges.clear();

  screen->normalBattleButton->Click();
  ASSERT_TRUE(game->IsOnBattle());
  ASSERT_TRUE(BattleManager::instance);
  EXPECT_FALSE(screen->IsBattleMenuOpened());
  for (const auto& button : screen->mainButtons) {
    EXPECT_FALSE(Shown(button));
  }
  for (const auto& button : screen->skillButtons) {
    EXPECT_TRUE(Shown(button));
  }
  EXPECT_FALSE(screen->skillButtons[0]->interactable);
  EXPECT_TRUE(screen->skillButtons[1]->interactable) << "heal was bought";
  EXPECT_FALSE(screen->skillButtons[2]->interactable) << "pull was not";
  EXPECT_FALSE(screen->skillButtons[3]->interactable);
  EXPECT_FALSE(screen->createMetalButton->interactable);
  EXPECT_EQ(moveChanges, std::vector<bool>{false}) << "the turrets are pinned first";
  EXPECT_FALSE(moveSwitch->IsOn());
  EXPECT_FALSE(Shown(screen->moveTurretToggle));
  EXPECT_FALSE(Shown(screen->startBattleButton));
  EXPECT_TRUE(Shown(screen->quitBattleButton));
  EXPECT_FALSE(Shown(screen->shopButton));
  EXPECT_FALSE(Shown(screen->settingsButton));
  screen->ShowRemoveTurretButton();
  EXPECT_FALSE(Shown(screen->removeTurretButton)) << "no removal during a battle";

  StepFrames(1);  // the controller's first run shows the stage and the skip offer
  EXPECT_TRUE(Shown(screen->stageText));
  EXPECT_EQ(screen->stageText->text, "STAGE 1-1");
  EXPECT_TRUE(Shown(screen->skipButton));
}

TEST_F(BattleLayoutTest, QuitButtonEndsTheBattleAndLosesItsBinding) {
  Store().SetInt(Constant::PlayerLevelData, 2);
  StepFrames(1);
  screen->ShowBattleMenu();
  screen->normalBattleButton->Click();
  StepFrames(1);
  ASSERT_TRUE(game->IsOnBattle());
  engine::Button* quit = screen->quitBattleButton.Get();
  // One listener means that the controller bound itself once, in its first run, which is why a
  // frame was stepped after the press.
  EXPECT_EQ(quit->clicked.ListenerCount(), 1u);

  quit->Click();
  EXPECT_FALSE(game->IsOnBattle());
  EXPECT_TRUE(Shown(screen->battleEndPanel));
  EXPECT_EQ(quit->clicked.ListenerCount(), 0u) << "code-bound actions are dropped";
  EXPECT_FALSE(Shown(screen->quitBattleButton));
  EXPECT_TRUE(Shown(screen->startBattleButton));
  for (const auto& button : screen->mainButtons) {
    EXPECT_TRUE(Shown(button));
  }
  for (const auto& button : screen->skillButtons) {
    EXPECT_FALSE(Shown(button));
  }
  EXPECT_TRUE(screen->createMetalButton->interactable);
  EXPECT_TRUE(Shown(screen->moveTurretToggle));
  EXPECT_TRUE(Shown(screen->shopButton));
  EXPECT_TRUE(Shown(screen->settingsButton));
  EXPECT_FALSE(Shown(screen->skipButton));
  EXPECT_FALSE(Shown(screen->stageText));
  StepFrames(1);
  EXPECT_FALSE(BattleManager::instance) << "the controller is gone";

  // The next battle binds the quit button once more, to its own controller.
  screen->ShowBattleMenu();
  screen->normalBattleButton->Click();
  StepFrames(1);
  // A binding left over from the first battle would make this 2, and the click would also call a
  // controller that no longer exists.
  EXPECT_EQ(quit->clicked.ListenerCount(), 1u);
  quit->Click();
  EXPECT_FALSE(game->IsOnBattle());
}

TEST_F(BattleLayoutTest, BattleButtonsAndSkipConfirmReachTheGameManager) {
  // The skip costs 1000 gems: 1005 pays for one and leaves 5, which cannot pay for the second
  // press below. The text checks follow without a stepped frame, so the presses themselves must
  // refresh the amounts.
  Store().SetInt(Constant::PlayerGemData, 1005);
  StepFrames(1);
  screen->ShowSkipPopup();
  screen->skipConfirmButton->Click();
  EXPECT_EQ(Store().GetInt(Constant::PlayerGemData), 5);
  EXPECT_EQ(Store().GetInt(Constant::NormalStageData), 446);
  EXPECT_EQ(screen->playerGemText->text, "5");
  EXPECT_FALSE(Shown(screen->skipPopup));

  // The first confirm closed the popup, so the button's parent is switched on again before the
  // second press.
  screen->skipConfirmButton->GetEntity().GetTransform().Parent()->SetActive(true);
  screen->skipConfirmButton->Click();
  EXPECT_EQ(screen->warningText->text, "보석이 부족합니다");

  screen->ShowShopMenu();
  screen->freeGemButton->Click();
  EXPECT_EQ(screen->playerGemText->text, "15");

  // No boss template is set: the boss buttons start nothing.
  screen->ShowBossBattleMenu();
  screen->bossBattleButtons[2]->Click();
  EXPECT_FALSE(game->IsOnBattle());
}

}  // namespace
}  // namespace game
