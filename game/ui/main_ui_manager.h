#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object/component.h"
#include "engine/core/object/entity.h"
#include "engine/core/object/ref.h"
#include "engine/ui/control.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_actions.h"
#include "game/core/main_screen.h"
#include "game/core/warning.h"
#include "game/core/warning_line.h"
#include "game/progression/relic.h"
#include "game/ui/battle_layout.h"
#include "game/ui/main_menus.h"
#include "game/ui/main_popups.h"
#include "game/ui/settings_controls.h"
#include "game/ui/stage_bar.h"

namespace game {

class LevelUpPopupHandler;
class RelicGetPopupHandler;
class TimerButtonHandler;
class TimeResultPopupHandler;

/// The main screen: balances, level and turret count, the stage bar, the menus and panels,
/// the battle layout and its controls, the warning line and the popups. It keeps no game
/// state: every text is rebuilt from the store when the code that changed the value asks.
/// Every reference is set in the scene; one left unset is skipped. The screen holds the
/// scene's references and texts and hands the work to its parts (stage bar, menus, battle
/// layout, warning line, popups, settings).
class MainUIManager : public engine::Component, public engine::UiActionReceiver, public MainScreen {
  SCRAPLINE_COMPONENT(MainUIManager)

 public:
  /// The main screen of the loaded main scene; none on the metal screen.
  static inline engine::Ref<MainUIManager> instance;

  // Editor-set, in this order.
  engine::Ref<engine::Text> playerCoinText;
  engine::Ref<engine::Text> playerGemText;
  engine::Ref<engine::Text> playerMetalText;
  engine::Ref<engine::Text> turretCountText;
  engine::Ref<engine::Text> playerLevelText;
  /// The stage bar (0..1) and the text over it; the text's object carries an Animator with
  /// the trigger "Move".
  engine::Ref<engine::ProgressBar> stageSlider;
  engine::Ref<engine::Text> stageText;
  /// The four main menus, each holding one vertically scrolling list. Only one is open.
  engine::Ref<engine::Entity> skillMenu;
  engine::Ref<engine::Entity> attributeMenu;
  engine::Ref<engine::Entity> relicMenu;
  engine::Ref<engine::Entity> turretMenu;
  engine::Ref<engine::Entity> shopMenu;
  engine::Ref<engine::Entity> settingsMenu;
  /// The panel with the normal-battle, time-battle and boss-menu buttons, and the boss panel.
  engine::Ref<engine::Entity> battleMenu;
  engine::Ref<engine::Entity> bossBattleMenu;
  engine::Ref<engine::Button> startBattleButton;
  engine::Ref<engine::Button> quitBattleButton;
  engine::Ref<engine::Button> normalBattleButton;
  engine::Ref<engine::Button> timeBattleButton;
  /// By boss index 0..5.
  std::vector<engine::Ref<engine::Button>> bossBattleButtons;
  /// The cooldowns of the boss buttons, same index.
  std::vector<engine::Ref<TimerButtonHandler>> bossTimerButtons;
  engine::Ref<engine::Button> relicPurchaseButton;
  /// Shown only outside battles.
  std::vector<engine::Ref<engine::Button>> mainButtons;
  /// Shown only in battles, in skill order: bomb, heal, pull, power-up.
  std::vector<engine::Ref<engine::Button>> skillButtons;
  engine::Ref<engine::Button> removeTurretButton;
  /// The move/pin switch of the turrets.
  engine::Ref<engine::Toggle> moveTurretToggle;
  engine::Ref<engine::Button> createMetalButton;
  engine::Ref<engine::Button> shopButton;
  engine::Ref<engine::Button> settingsButton;
  engine::Ref<engine::Button> skipButton;
  engine::Ref<engine::Button> skipConfirmButton;
  engine::Ref<engine::Button> freeGemButton;
  engine::Ref<engine::Entity> removeTurretPopup;
  engine::Ref<engine::Entity> bossResultPopup;
  engine::Ref<engine::Text> bossResultText;
  engine::Ref<engine::Text> bossResultGemText;
  engine::Ref<engine::Text> bossResultCoinText;
  engine::Ref<TimeResultPopupHandler> timeResultPopup;
  engine::Ref<RelicGetPopupHandler> relicGetPopup;
  engine::Ref<LevelUpPopupHandler> levelUpPopup;
  engine::Ref<engine::Entity> skipPopup;
  engine::Ref<engine::Entity> battleEndPanel;
  engine::Ref<engine::Text> warningText;
  /// Volumes 0..1 and the mute switch.
  engine::Ref<engine::Slider> bgmSlider;
  engine::Ref<engine::Slider> sfxSlider;
  engine::Ref<engine::Toggle> muteToggle;
  engine::Ref<engine::Entity> tutorial;
  /// The hint line: a short line that says why a tap did nothing or what a feature is for.
  engine::Ref<engine::Text> hintText;
  /// Beside the normal-battle button: the stage the next normal battle starts at.
  engine::Ref<engine::Text> nextStageText;

  // Editor-set texts.
  /// A normal battle's stage: {0} the chapter, {1} the step ("STAGE {0}-{1}").
  std::string normalStageFormat;
  /// The stage text of a boss battle and of a time battle.
  std::string bossStageText;
  std::string timeStageText;
  /// The warning line's text of each `Warning`, in value order.
  std::vector<std::string> warningTexts;
  /// The boss result popup's text after a win and after a loss.
  std::string bossSucceedText;
  std::string bossFailText;
  /// The unit words of large amounts, lowest group first (see `FormatKoreanUnits`), handed
  /// to every amount text when the screen is created.
  std::vector<std::string> amountUnits;

  void DeclareFields(engine::FieldList& f) override;

  // Balance, level and turret-count texts, read from the store.
  void UpdateCoinText() override;
  void UpdateGemText() override;
  void UpdateMetalText() override;
  /// Regular plus legend turrets, "/", the turret limit: "3/5".
  void UpdateTurretCountText() override;
  void UpdatePlayerLevelText() override;

  // Stage bar.
  void ShowStageText() override;
  void HideStageText();
  /// "STAGE {chapter}-{step}" of the stored normal stage; the bar shows stage / 892.
  void UpdateNormalStageText() override;
  /// The stage text, then its "Move" animation.
  void UpgradeNormalStageText() override;
  void UpdateBossStageText() override;
  /// `currentDistance` of `distance` covered by the time-battle runner.
  void UpdateTimeStageText(float distance, float currentDistance) override;
  /// A full bar and no stage text.
  void UpdateMainStageText() override;

  // Main menus: an Open toggles its menu (closing the others first); a Close scrolls the
  // menu's list back to its top and hides it.
  void OpenSkillMenu();
  void OpenAttributeMenu();
  void OpenRelicMenu();
  void OpenTurretMenu();
  void CloseSkillMenu();
  void CloseAttributeMenu();
  void CloseRelicMenu();
  void CloseTurretMenu();
  /// Closes skill, attribute, relic and turret menus, in that order.
  void CloseAllMenu() override;
  bool IsTurretMenuOpened() const;
  bool IsBattleMenuOpened() const;

  // Panels.
  void ShowShopMenu();
  void HideShopMenu();
  void ShowSettingsMenu();
  void HideSettingsMenu();
  void ShowBattleMenu();
  void HideBattleMenu() override;
  void ShowBossBattleMenu();
  void HideBossBattleMenu() override;

  /// The battle layout: main buttons hidden, skill buttons shown (usable when bought), the
  /// metal screen out of reach, turrets pinned, the quit button ending the running battle.
  void ReadyToBattle() override;
  /// Back to the layout outside battles; the quit button loses what code bound to it.
  void ReadyToMain() override;

  // In-battle controls.
  /// Offers the skip from player level 2 on while the stage is below 446; else unchanged.
  void ShowSkipButton() override;
  void HideSkipButton() override;
  void ShowSkipPopup();
  void HideSkipPopup() override;
  /// Starts the cooldown of boss button `index` after that boss was beaten.
  void UpdateBossTimerButton(int32_t index) override;

  // Turret removal.
  /// Shown only while no battle runs.
  void ShowRemoveTurretButton() override;
  void HideRemoveTurretButton() override;
  void ShowRemoveTurretPopup();
  void HideRemoveTurretPopup() override;

  /// Shows the warning line with the text of `warning`, restarting it when already shown.
  void ShowWarning(Warning warning) override;
  /// Shows the hint line with `text`, restarting it when already shown.
  void ShowHint(const std::string& text) override;

  // Popups.
  void ShowBattleEndPanel() override;
  void ShowBattleEndReport(bool hadTurrets, const BattleReport& report) override;
  void HideBattleEndPanel();
  /// `gem` and `coin`: the rewards won.
  void ShowBossResultSucceedPopup(int32_t gem, int32_t coin) override;
  void ShowBossResultFailPopup() override;
  void HideBossResultPopup();
  /// `record`: the damage dealt; `coin`: the coins won.
  void ShowTimeResultPopup(int64_t record, int32_t coin) override;
  void HideTimeResultPopup();
  void ShowRelicGetPopup(Relic relic) override;
  void HideRelicGetPopup();
  void ShowLevelUpPopup() override;
  void HideLevelUpPopup();
  void ShowTutorial();

  // Settings.
  /// Set the controls from the stored settings without running their change handlers.
  void UpdateBGMVolume();
  void UpdateSFXVolume();
  void UpdateMute();
  /// Store the new setting (and pass it on to the sound).
  void BGMSliderChanged(float value);
  void SFXSliderChanged(float value);
  void MuteToggleChanged(bool isOn);

  /// Rewrites the balances in the number style the player chose.
  void RefreshAmounts();

  /// What scene data may bind to its controls by name. The volume sliders, the mute switch
  /// and the battle, skip and free-gem buttons are bound by the screen itself.
  SCRAPLINE_UI_ACTIONS(MainUIManager, OpenSkillMenu, OpenAttributeMenu, OpenRelicMenu,
                       OpenTurretMenu, CloseSkillMenu, CloseAttributeMenu, CloseRelicMenu,
                       CloseTurretMenu, CloseAllMenu, ShowShopMenu, HideShopMenu, ShowSettingsMenu,
                       HideSettingsMenu, ShowBattleMenu, HideBattleMenu, ShowBossBattleMenu,
                       HideBossBattleMenu, ShowSkipPopup, HideSkipPopup, HideSkipButton,
                       ShowRemoveTurretPopup, HideRemoveTurretPopup, HideRemoveTurretButton,
                       HideBossResultPopup, HideTimeResultPopup, HideRelicGetPopup,
                       HideLevelUpPopup, ShowBattleEndPanel, HideBattleEndPanel, ShowTutorial,
                       RefreshAmounts)

 protected:
  void OnCreate() override;
  /// Fills the texts and the settings controls, then binds the buttons (so setting the
  /// controls stores nothing), and shows the tutorial until it was finished.
  void OnFirstRun() override;

 private:
  /// Binds the controls the screen runs itself (the battle buttons, the settings, the skip
  /// confirmation and the free gems).
  void BindControls();
  /// Has the balance, level and turret-count texts refresh when their stored values change.
  void ListenToStore();

  StageBar stageBar_{stageSlider, stageText, normalStageFormat, bossStageText, timeStageText};
  MainMenus menus_{skillMenu, attributeMenu, relicMenu, turretMenu};
  BattleLayout layout_{{mainButtons, skillButtons, createMetalButton, moveTurretToggle,
                        startBattleButton, quitBattleButton, shopButton, settingsButton, skipButton,
                        removeTurretButton}};
  WarningLine warningLine_{warningText, warningTexts};
  BossResultPopup bossResult_{{bossResultPopup, bossResultText, bossResultGemText,
                               bossResultCoinText, bossSucceedText, bossFailText}};
  SettingsControls settings_{bgmSlider, sfxSlider, muteToggle};
};

}  // namespace game
