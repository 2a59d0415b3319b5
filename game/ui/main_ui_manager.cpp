/*
 * Fills the main screen's texts from the store, switches its panels and popups, and turns taps
 * into calls on the game manager. Balances, level and turret count flow one way: other code
 * changes the store, then the Update methods read it back, either on request or through the store
 * listener. OnCreate publishes the screen and registers that listener; OnFirstRun then writes the
 * first values and connects the controls. The public methods are mostly thin: menus, stage bar,
 * battle layout, warning line, boss result and settings each have a helper that works on the same
 * scene references, while plain panels are switched directly.
 */
#include "game/ui/main_ui_manager.h"

#include <string>

#include "engine/platform/log.h"
#include "engine/store/store.h"
#include "engine/store/store_listeners.h"
#include "game/core/amount_text.h"
#include "game/core/constant.h"
#include "game/core/format.h"
#include "game/core/game_manager.h"
#include "game/metal/timer_button_handler.h"
#include "game/sound/sound_manager.h"
#include "game/ui/battle_end_panel_handler.h"
#include "game/ui/battle_report_panel.h"
#include "game/ui/level_up_popup_handler.h"
#include "game/ui/optional_ui.h"
#include "game/ui/relic_get_popup_handler.h"
#include "game/ui/time_result_popup_handler.h"

namespace game {

namespace {

// Reads the store anew at each call and keeps no copy, so a text written right after a change
// shows the new value.
int32_t Stored(std::string_view key) {
  return engine::Store::Current().GetInt(key);
}

// For plain numbers such as the player level; balances go through SetStoredAmount, which follows
// the chosen number style.
void SetStoredNumber(const engine::Ref<engine::Text>& label, std::string_view key) {
  SetLabel(label, FormatNumber(static_cast<int64_t>(Stored(key))));
}

// A balance, in the number style the player chose.
void SetStoredAmount(const engine::Ref<engine::Text>& label, std::string_view key) {
  SetLabel(label, FormatAmount(static_cast<int64_t>(Stored(key))));
}

// Adds a click listener by code; an unset button is skipped.
template <class F>
void OnClick(const engine::Ref<engine::Button>& button, F&& listener) {
  if (engine::Button* b = button.Get()) {
    b->clicked.Connect(std::forward<F>(listener));
  }
}

// May be null, so each caller tests the result before using it.
GameManager* Game() {
  return GameManager::instance.Get();
}

}  // namespace

// Lists the members the scene fills in, each under its own name. `instance` and the helper objects
// are absent because code sets them up.
void MainUIManager::DeclareFields(engine::FieldList& f) {
  f.Field("playerCoinText", playerCoinText);
  f.Field("playerGemText", playerGemText);
  f.Field("playerMetalText", playerMetalText);
  f.Field("turretCountText", turretCountText);
  f.Field("playerLevelText", playerLevelText);
  f.Field("stageSlider", stageSlider);
  f.Field("stageText", stageText);
  f.Field("skillMenu", skillMenu);
  f.Field("attributeMenu", attributeMenu);
  f.Field("relicMenu", relicMenu);
  f.Field("turretMenu", turretMenu);
  f.Field("shopMenu", shopMenu);
  f.Field("settingsMenu", settingsMenu);
  f.Field("battleMenu", battleMenu);
  f.Field("bossBattleMenu", bossBattleMenu);
  f.Field("startBattleButton", startBattleButton);
  f.Field("quitBattleButton", quitBattleButton);
  f.Field("normalBattleButton", normalBattleButton);
  f.Field("timeBattleButton", timeBattleButton);
  f.Field("bossBattleButtons", bossBattleButtons);
  f.Field("bossTimerButtons", bossTimerButtons);
  f.Field("relicPurchaseButton", relicPurchaseButton);
  f.Field("mainButtons", mainButtons);
  f.Field("skillButtons", skillButtons);
  f.Field("removeTurretButton", removeTurretButton);
  f.Field("moveTurretToggle", moveTurretToggle);
  f.Field("createMetalButton", createMetalButton);
  f.Field("shopButton", shopButton);
  f.Field("settingsButton", settingsButton);
  f.Field("skipButton", skipButton);
  f.Field("skipConfirmButton", skipConfirmButton);
  f.Field("freeGemButton", freeGemButton);
  f.Field("removeTurretPopup", removeTurretPopup);
  f.Field("bossResultPopup", bossResultPopup);
  f.Field("bossResultText", bossResultText);
  f.Field("bossResultGemText", bossResultGemText);
  f.Field("bossResultCoinText", bossResultCoinText);
  f.Field("timeResultPopup", timeResultPopup);
  f.Field("relicGetPopup", relicGetPopup);
  f.Field("levelUpPopup", levelUpPopup);
  f.Field("skipPopup", skipPopup);
  f.Field("battleEndPanel", battleEndPanel);
  f.Field("warningText", warningText);
  f.Field("bgmSlider", bgmSlider);
  f.Field("sfxSlider", sfxSlider);
  f.Field("muteToggle", muteToggle);
  f.Field("tutorial", tutorial);
  f.Field("hintText", hintText);
  f.Field("nextStageText", nextStageText);
  f.Field("normalStageFormat", normalStageFormat);
  f.Field("bossStageText", bossStageText);
  f.Field("timeStageText", timeStageText);
  f.Field("warningTexts", warningTexts);
  f.Field("amountUnits", amountUnits);
  f.Field("bossSucceedText", bossSucceedText);
  f.Field("bossFailText", bossFailText);
}

void MainUIManager::OnCreate() {
  instance = this;
  ClaimCurrent(*this);
  ListenToStore();
  // Done before OnFirstRun writes the first balances, so they already use these words. An empty
  // list leaves the units in force untouched.
  if (!amountUnits.empty()) {
    SetAmountUnits(amountUnits);
  }
}

void MainUIManager::ListenToStore() {
  // Besides the refreshes the game asks for at each step, every text showing a stored value
  // follows it by the end of the frame in which it changed, whoever changed it.
  engine::GetStoreListeners(GetWorld()).Listen(*this, [this](const engine::ChangedKeys& keys) {
    // One call can carry several changed keys, so these are separate tests and not an else-if
    // chain: when coins and gems change in the same frame, both texts are rewritten.
    if (keys.Contains(Constant::PlayerCoinData)) {
      UpdateCoinText();
    }
    if (keys.Contains(Constant::PlayerGemData)) {
      UpdateGemText();
    }
    if (keys.Contains(Constant::PlayerMetalData)) {
      UpdateMetalText();
    }
    // Three stored values share this one text, so a change to any of them rewrites it, and once is
    // enough when several changed together.
    if (keys.Contains(Constant::TurretCountData) ||
        keys.Contains(Constant::LegendTurretCountData) ||
        keys.Contains(Constant::PlayerMaxTurretCountData)) {
      UpdateTurretCountText();
    }
    if (keys.Contains(Constant::PlayerLevelData)) {
      UpdatePlayerLevelText();
    }
  });
}

void MainUIManager::OnFirstRun() {
  UpdateCoinText();
  UpdateGemText();
  UpdateMetalText();
  UpdateTurretCountText();
  UpdatePlayerLevelText();
  UpdateMainStageText();
  UpdateBGMVolume();
  UpdateSFXVolume();
  UpdateMute();
  BindControls();
  // Any value but 1 counts as unfinished, so the tutorial comes up again each time this screen is
  // built until 1 is stored.
  if (Stored(Constant::TutorialFinished) != 1) {
    ShowTutorial();
  }
}

// Kept whole: one binding per control the screen runs itself.
// NOLINTNEXTLINE(readability-function-cognitive-complexity)
void MainUIManager::BindControls() {
  // The game manager survives scene loads while this screen does not: it is looked up at
  // each click.
  OnClick(normalBattleButton, [] {
    if (GameManager* game = Game()) {
      game->StartNormalBattle();
    }
  });
  for (size_t i = 0; i < bossBattleButtons.size(); ++i) {
    // The index is copied into the listener because the loop variable is gone by the time of a
    // click. An unset button does not shift the others: with entry 2 unset, entry 3 still starts
    // boss 3.
    OnClick(bossBattleButtons[i], [index = static_cast<int32_t>(i)] {
      if (GameManager* game = Game()) {
        game->StartBossBattle(index);
      }
    });
  }
  // The listener keeps its own copy of the button reference, so it needs nothing from the screen
  // when it runs.
  OnClick(timeBattleButton, [button = timeBattleButton] {
    GameManager* game = Game();
    if (!game) {
      return;
    }
    game->StartTimeBattle();
    // The cooldown starts only with a battle: a refused start (no controller template, a
    // battle already running) must not lock the button for nothing.
    if (!game->IsOnBattle()) {
      return;
    }
    if (engine::Button* b = button.Get()) {
      // A button without this component still starts the battle; it just has no cooldown.
      if (auto* timer = b->GetEntity().GetComponent<TimerButtonHandler>()) {
        timer->Reset();
      }
    }
  });
  // relicPurchaseButton is bound in scene data to the relic manager's "PurchaseRelic".

  engine::Ref<MainUIManager> self(this);
  // The slider and toggle listeners hold a reference to the screen instead of a bare `this`, and
  // test it first: a change that arrives after the screen is gone is ignored.
  if (engine::Slider* s = bgmSlider.Get()) {
    s->changed.Connect([self](float v) {
      if (self) {
        self->BGMSliderChanged(v);
      }
    });
  }
  if (engine::Slider* s = sfxSlider.Get()) {
    s->changed.Connect([self](float v) {
      if (self) {
        self->SFXSliderChanged(v);
      }
    });
  }
  if (engine::Toggle* t = muteToggle.Get()) {
    t->changed.Connect([self](bool on) {
      if (self) {
        self->MuteToggleChanged(on);
      }
    });
  }
  // Only asks the game manager for the skip. The popup has its own HideSkipPopup, which game code
  // and scene data can both call.
  OnClick(skipConfirmButton, [] {
    if (GameManager* game = Game()) {
      game->SkipNormalBattle();
    }
  });
  OnClick(freeGemButton, [] {
    if (GameManager* game = Game()) {
      game->GetFreeGem();
    }
  });
}

void MainUIManager::UpdateCoinText() {
  SetStoredAmount(playerCoinText, Constant::PlayerCoinData);
}
void MainUIManager::UpdateGemText() {
  SetStoredAmount(playerGemText, Constant::PlayerGemData);
}
void MainUIManager::UpdateMetalText() {
  SetStoredAmount(playerMetalText, Constant::PlayerMetalData);
}

void MainUIManager::UpdateTurretCountText() {
  // The first count is widened before the sum, so the addition runs in 64 bits and two large
  // counts cannot overflow. With 2 regular turrets, 1 legend turret and a limit of 5, the label
  // reads "3/5".
  const int64_t count = static_cast<int64_t>(Stored(Constant::TurretCountData)) +
                        Stored(Constant::LegendTurretCountData);
  SetLabel(turretCountText, Format("{0}/{1}", count, Stored(Constant::PlayerMaxTurretCountData)));
}

void MainUIManager::UpdatePlayerLevelText() {
  SetStoredNumber(playerLevelText, Constant::PlayerLevelData);
}

// Needed after a change of number style: no stored balance changes then, so the listener set up in
// ListenToStore has no reason to rewrite these texts.
void MainUIManager::RefreshAmounts() {
  UpdateCoinText();
  UpdateGemText();
  UpdateMetalText();
}

void MainUIManager::ShowStageText() {
  stageBar_.SetTextShown(true);
}
void MainUIManager::HideStageText() {
  stageBar_.SetTextShown(false);
}
void MainUIManager::UpdateNormalStageText() {
  stageBar_.ShowNormalStage(Stored(Constant::NormalStageData));
}
void MainUIManager::UpgradeNormalStageText() {
  // The new label has to be in place before the animation starts, or the old stage would be seen
  // moving.
  UpdateNormalStageText();
  stageBar_.Move();
}
void MainUIManager::UpdateBossStageText() {
  stageBar_.ShowBoss();
}
void MainUIManager::UpdateTimeStageText(float distance, float currentDistance) {
  stageBar_.ShowTime(distance, currentDistance);
}
void MainUIManager::UpdateMainStageText() {
  stageBar_.ShowMain();
}

// Despite the name, a second call closes the menu again. With the relic menu open, the first call
// closes it and opens the skill menu; the next call closes the skill menu and leaves none open.
void MainUIManager::OpenSkillMenu() {
  menus_.Toggle(MainMenus::Menu::Skill);
}
void MainUIManager::OpenAttributeMenu() {
  menus_.Toggle(MainMenus::Menu::Attribute);
}
void MainUIManager::OpenRelicMenu() {
  menus_.Toggle(MainMenus::Menu::Relic);
}
void MainUIManager::OpenTurretMenu() {
  menus_.Toggle(MainMenus::Menu::Turret);
}
void MainUIManager::CloseSkillMenu() {
  menus_.Close(MainMenus::Menu::Skill);
}
void MainUIManager::CloseAttributeMenu() {
  menus_.Close(MainMenus::Menu::Attribute);
}
void MainUIManager::CloseRelicMenu() {
  menus_.Close(MainMenus::Menu::Relic);
}
void MainUIManager::CloseTurretMenu() {
  menus_.Close(MainMenus::Menu::Turret);
}
// Covers the four list menus. The shop, settings, battle and boss panels are not part of MainMenus
// and stay as they are.
void MainUIManager::CloseAllMenu() {
  menus_.CloseAll();
}
bool MainUIManager::IsTurretMenuOpened() const {
  return menus_.IsOpen(MainMenus::Menu::Turret);
}
// Looks at the battle panel alone; an open boss panel does not count.
bool MainUIManager::IsBattleMenuOpened() const {
  return IsShown(battleMenu);
}

// The shop, settings, battle and boss panels are independent switches: showing one closes no other
// panel or menu, so a caller that wants a single open panel must hide the rest itself.
void MainUIManager::ShowShopMenu() {
  SetShown(shopMenu, true);
}
void MainUIManager::HideShopMenu() {
  SetShown(shopMenu, false);
}
void MainUIManager::ShowSettingsMenu() {
  SetShown(settingsMenu, true);
}
void MainUIManager::HideSettingsMenu() {
  SetShown(settingsMenu, false);
}
// ListenToStore does not follow the normal stage, so the label is rewritten at each opening. If
// the stage changes while the panel is open, the label keeps the old one until the panel is shown
// again.
void MainUIManager::ShowBattleMenu() {
  // The bar hides the stage outside battles; the menu names where the next battle starts.
  SetLabel(nextStageText, NormalStageLabel(normalStageFormat, Stored(Constant::NormalStageData)));
  SetShown(battleMenu, true);
}
void MainUIManager::HideBattleMenu() {
  SetShown(battleMenu, false);
}
void MainUIManager::ShowBossBattleMenu() {
  SetShown(bossBattleMenu, true);
}
void MainUIManager::HideBossBattleMenu() {
  SetShown(bossBattleMenu, false);
}

void MainUIManager::ReadyToBattle() {
  layout_.ToBattle();
  // The last battle's report stays until closed, or until the next battle begins: over the
  // field it would take the taps meant for the skills.
  SetShown(battleEndPanel, false);
  SetShown(bossResultPopup, false);
  // This reference points to the popup's handler component, so the object to hide is reached
  // through it. An unset reference is skipped.
  if (timeResultPopup) {
    timeResultPopup->GetEntity().SetActive(false);
  }
}
// Changes the layout only. The result popups and the end panel are not among the layout's parts,
// so a report already on screen stays there.
void MainUIManager::ReadyToMain() {
  layout_.ToMain();
}

void MainUIManager::ShowSkipButton() {
  layout_.OfferSkip();
}
void MainUIManager::HideSkipButton() {
  layout_.HideSkip();
}
void MainUIManager::ShowSkipPopup() {
  SetShown(skipPopup, true);
}
void MainUIManager::HideSkipPopup() {
  SetShown(skipPopup, false);
}

void MainUIManager::UpdateBossTimerButton(int32_t index) {
  // The sign is tested before the cast to an unsigned type. With six entries, 0 to 5 pass, while
  // -1 and 6 are logged and ignored.
  if (index < 0 || static_cast<size_t>(index) >= bossTimerButtons.size()) {
    engine::LogWarning("main screen: no boss cooldown button " + std::to_string(index));
    return;
  }
  // An entry within range that is unset in the scene is skipped without a log line.
  if (TimerButtonHandler* timer = bossTimerButtons[static_cast<size_t>(index)].Get()) {
    timer->Reset();
  }
}

void MainUIManager::ShowRemoveTurretButton() {
  layout_.OfferTurretRemoval();
}
void MainUIManager::HideRemoveTurretButton() {
  layout_.HideTurretRemoval();
}
void MainUIManager::ShowRemoveTurretPopup() {
  SetShown(removeTurretPopup, true);
}
void MainUIManager::HideRemoveTurretPopup() {
  SetShown(removeTurretPopup, false);
}

void MainUIManager::ShowWarning(Warning warning) {
  // The sound does not depend on the warning line: it is requested first, even when the scene has
  // no warning text set.
  PlaySoundCue(SoundCue::Refused);
  warningLine_.Show(warning);
}

void MainUIManager::ShowHint(const std::string& text) {
  engine::Text* line = hintText.Get();
  if (!line) {
    return;
  }
  // Shown again from hidden, so whatever hides it after a while starts afresh.
  if (line->GetEntity().IsSwitchedOn()) {
    line->GetEntity().SetActive(false);
  }
  // Written while the line is hidden, so whatever reacts to its activation already finds the new
  // words.
  line->SetText(text);
  line->GetEntity().SetActive(true);
}

void MainUIManager::ShowBattleEndPanel() {
  SetShown(battleEndPanel, true);
}
// Fills the panel without switching it on; ShowBattleEndPanel does that. Without a panel both the
// message and the report are dropped.
void MainUIManager::ShowBattleEndReport(bool hadTurrets, const BattleReport& report) {
  engine::Entity* panel = battleEndPanel.Get();
  if (!panel) {
    return;
  }
  if (auto* message = panel->GetComponent<BattleEndPanelHandler>()) {
    message->ShowMessage(hadTurrets);
  }
  // Looked up separately from the message handler, so a panel may carry either component, both or
  // neither. `shown` is the report component, not a flag.
  if (auto* shown = panel->GetComponent<BattleReportPanel>()) {
    shown->Show(report);
  }
}
void MainUIManager::HideBattleEndPanel() {
  SetShown(battleEndPanel, false);
}

// Displays the amounts it is given; adding them to the stored balances is not done here.
void MainUIManager::ShowBossResultSucceedPopup(int32_t gem, int32_t coin) {
  bossResult_.ShowSucceeded(gem, coin);
}
void MainUIManager::ShowBossResultFailPopup() {
  bossResult_.ShowFailed();
}
void MainUIManager::HideBossResultPopup() {
  bossResult_.Hide();
}

// `record` is 64 bits wide, unlike the coins, so a damage total above 2,147,483,647 still fits.
void MainUIManager::ShowTimeResultPopup(int64_t record, int32_t coin) {
  FillAndShow(timeResultPopup, record, coin);
}
void MainUIManager::HideTimeResultPopup() {
  SetShown(timeResultPopup, false);
}
// The sound plays even when the popup is unset, because the reference is tested only inside
// FillAndShow. ShowLevelUpPopup works the same way.
void MainUIManager::ShowRelicGetPopup(Relic relic) {
  PlaySoundCue(SoundCue::RelicDrawn);
  FillAndShow(relicGetPopup, relic);
}
void MainUIManager::HideRelicGetPopup() {
  SetShown(relicGetPopup, false);
}
// Takes no level: the popup's handler reads the stored one, so the new level must be in the store
// before this call.
void MainUIManager::ShowLevelUpPopup() {
  PlaySoundCue(SoundCue::LevelUp);
  FillAndShow(levelUpPopup);
}
void MainUIManager::HideLevelUpPopup() {
  SetShown(levelUpPopup, false);
}
// Only shows the tutorial; nothing in this class hides it or stores that it was finished.
void MainUIManager::ShowTutorial() {
  SetShown(tutorial, true);
}

// The three Update methods here carry settings from the store to the controls; the three Changed
// methods below go the other way.
void MainUIManager::UpdateBGMVolume() {
  settings_.ShowMusicVolume();
}
void MainUIManager::UpdateSFXVolume() {
  settings_.ShowEffectVolume();
}
void MainUIManager::UpdateMute() {
  settings_.ShowMute();
}
// Runs when the player moves the slider, which already shows the new value, so nothing is written
// back to the control. The helper's function is static because it needs no control reference.
void MainUIManager::BGMSliderChanged(float value) {
  SettingsControls::ChangeMusicVolume(value);
}
void MainUIManager::SFXSliderChanged(float value) {
  SettingsControls::ChangeEffectVolume(value);
}
void MainUIManager::MuteToggleChanged(bool isOn) {
  SettingsControls::ChangeMute(isOn);
}

}  // namespace game
