#include "game/ui/main_ui_manager.h"

#include <array>
#include <utility>

#include "engine/platform/log.h"
#include "engine/render/animator.h"
#include "engine/store/store.h"
#include "engine/ui/scroll_view.h"
#include "game/battle/battle_manager.h"
#include "game/core/amount_text.h"
#include "game/core/constant.h"
#include "game/core/format.h"
#include "game/core/game_manager.h"
#include "game/metal/timer_button_handler.h"
#include "game/sound/sound_manager.h"
#include "game/ui/level_up_popup_handler.h"
#include "game/ui/relic_get_popup_handler.h"
#include "game/ui/time_result_popup_handler.h"

namespace game {

namespace {

constexpr std::string_view STAGE_MOVE_TRIGGER = "Move";

engine::Store& Store() {
  return engine::Store::Current();
}

bool IsYes(std::string_view key) {
  return Store().GetInt(key) == 1;
}

void SetText(const engine::Ref<engine::Text>& label, std::string text) {
  if (engine::Text* t = label.Get()) {
    t->SetText(std::move(text));
  }
}

void SetStoredNumber(const engine::Ref<engine::Text>& label, std::string_view key) {
  SetText(label, FormatNumber(static_cast<int64_t>(Store().GetInt(key))));
}

// A balance, in the number style the player chose.
void SetStoredAmount(const engine::Ref<engine::Text>& label, std::string_view key) {
  SetText(label, FormatAmount(static_cast<int64_t>(Store().GetInt(key))));
}

void SetShown(const engine::Ref<engine::Entity>& object, bool shown) {
  if (engine::Entity* e = object.Get()) {
    e->SetActive(shown);
  }
}

template <class C>
void SetShown(const engine::Ref<C>& component, bool shown) {
  if (C* c = component.Get()) {
    c->GetEntity().SetActive(shown);
  }
}

void SetUsable(const engine::Ref<engine::Button>& button, bool usable) {
  if (engine::Button* b = button.Get()) {
    b->SetInteractable(usable);
  }
}

bool IsShown(const engine::Ref<engine::Entity>& object) {
  const engine::Entity* e = object.Get();
  return e && e->IsSwitchedOn();
}

// Adds a click listener by code; an unset button is skipped.
template <class F>
void OnClick(const engine::Ref<engine::Button>& button, F&& listener) {
  if (engine::Button* b = button.Get()) {
    b->clicked.Connect(std::forward<F>(listener));
  }
}

GameManager* Game() {
  return GameManager::instance.Get();
}

}  // namespace

std::string_view WarningText(Warning warning) {
  switch (warning) {
    case Warning::LackOfCoin:
      return "골드가 부족합니다";
    case Warning::LackOfGem:
      return "보석이 부족합니다";
    case Warning::LackOfMetal:
      return "고철이 부족합니다";
    case Warning::IsMaxLevel:
      return "최대 레벨입니다";
    case Warning::IsMaxCount:
      return "최대 개수입니다";
    case Warning::IsBelowLevel:
      return "승급 레벨이 너무 낮습니다";
  }
  return "";
}

std::string NormalStageLabel(int32_t stage) {
  // 64-bit so that a damaged stored stage cannot overflow.
  const int64_t s = static_cast<int64_t>(stage) - 1;
  return Format("STAGE {0}-{1}", s / 9 + 1, s % 9 + 1);
}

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
}

bool MainUIManager::OnUiAction(std::string_view action, const engine::UiActionValue& value) {
  using Op = void (MainUIManager::*)();
  static constexpr std::array<std::pair<std::string_view, Op>, 30> ACTIONS{{
      {"OpenSkillMenu", &MainUIManager::OpenSkillMenu},
      {"OpenAttributeMenu", &MainUIManager::OpenAttributeMenu},
      {"OpenRelicMenu", &MainUIManager::OpenRelicMenu},
      {"OpenTurretMenu", &MainUIManager::OpenTurretMenu},
      {"CloseSkillMenu", &MainUIManager::CloseSkillMenu},
      {"CloseAttributeMenu", &MainUIManager::CloseAttributeMenu},
      {"CloseRelicMenu", &MainUIManager::CloseRelicMenu},
      {"CloseTurretMenu", &MainUIManager::CloseTurretMenu},
      {"CloseAllMenu", &MainUIManager::CloseAllMenu},
      {"ShowShopMenu", &MainUIManager::ShowShopMenu},
      {"HideShopMenu", &MainUIManager::HideShopMenu},
      {"ShowSettingsMenu", &MainUIManager::ShowSettingsMenu},
      {"HideSettingsMenu", &MainUIManager::HideSettingsMenu},
      {"ShowBattleMenu", &MainUIManager::ShowBattleMenu},
      {"HideBattleMenu", &MainUIManager::HideBattleMenu},
      {"ShowBossBattleMenu", &MainUIManager::ShowBossBattleMenu},
      {"HideBossBattleMenu", &MainUIManager::HideBossBattleMenu},
      {"ShowSkipPopup", &MainUIManager::ShowSkipPopup},
      {"HideSkipPopup", &MainUIManager::HideSkipPopup},
      {"HideSkipButton", &MainUIManager::HideSkipButton},
      {"ShowRemoveTurretPopup", &MainUIManager::ShowRemoveTurretPopup},
      {"HideRemoveTurretPopup", &MainUIManager::HideRemoveTurretPopup},
      {"HideRemoveTurretButton", &MainUIManager::HideRemoveTurretButton},
      {"HideBossResultPopup", &MainUIManager::HideBossResultPopup},
      {"HideTimeResultPopup", &MainUIManager::HideTimeResultPopup},
      {"HideRelicGetPopup", &MainUIManager::HideRelicGetPopup},
      {"HideLevelUpPopup", &MainUIManager::HideLevelUpPopup},
      {"ShowBattleEndPanel", &MainUIManager::ShowBattleEndPanel},
      {"HideBattleEndPanel", &MainUIManager::HideBattleEndPanel},
      {"ShowTutorial", &MainUIManager::ShowTutorial},
  }};
  for (const auto& [name, op] : ACTIONS) {
    if (name == action) {
      (this->*op)();
      return true;
    }
  }
  if (action == "BGMSliderChanged" || action == "SFXSliderChanged") {
    const float* v = std::get_if<float>(&value);
    if (!v) {
      return false;
    }
    if (action == "BGMSliderChanged") {
      BGMSliderChanged(*v);
    } else {
      SFXSliderChanged(*v);
    }
    return true;
  }
  if (action == REFRESH_AMOUNTS_ACTION) {
    UpdateCoinText();
    UpdateGemText();
    UpdateMetalText();
    return true;
  }
  if (action == "MuteToggleChanged") {
    const bool* on = std::get_if<bool>(&value);
    if (!on) {
      return false;
    }
    MuteToggleChanged(*on);
    return true;
  }
  return false;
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
  if (!IsYes(Constant::TutorialFinished)) {
    ShowTutorial();
  }
}

void MainUIManager::BindControls() {
  // The game manager survives scene loads while this screen does not: it is looked up at
  // each click.
  OnClick(normalBattleButton, [] {
    if (GameManager* game = Game()) {
      game->StartNormalBattle();
    }
  });
  for (size_t i = 0; i < bossBattleButtons.size(); ++i) {
    OnClick(bossBattleButtons[i], [index = static_cast<int32_t>(i)] {
      if (GameManager* game = Game()) {
        game->StartBossBattle(index);
      }
    });
  }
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
      if (auto* timer = b->GetEntity().GetComponent<TimerButtonHandler>()) {
        timer->Reset();
      }
    }
  });
  // relicPurchaseButton is bound in scene data to the relic manager's "PurchaseRelic".

  engine::Ref<MainUIManager> self(this);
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
  const int64_t count = static_cast<int64_t>(Store().GetInt(Constant::TurretCountData)) +
                        Store().GetInt(Constant::LegendTurretCountData);
  SetText(turretCountText,
          Format("{0}/{1}", count, Store().GetInt(Constant::PlayerMaxTurretCountData)));
}

void MainUIManager::UpdatePlayerLevelText() {
  SetStoredNumber(playerLevelText, Constant::PlayerLevelData);
}

void MainUIManager::ShowStageText() {
  SetShown(stageText, true);
}
void MainUIManager::HideStageText() {
  SetShown(stageText, false);
}

void MainUIManager::UpdateNormalStageText() {
  const int32_t stage = Store().GetInt(Constant::NormalStageData);
  if (engine::ProgressBar* bar = stageSlider.Get()) {
    bar->SetValue(static_cast<float>(stage) / static_cast<float>(GameManager::MAX_STAGE));
  }
  SetText(stageText, NormalStageLabel(stage));
}

void MainUIManager::FireStageMove() {
  engine::Text* text = stageText.Get();
  if (!text) {
    return;
  }
  if (auto* animator = text->GetEntity().GetComponent<engine::Animator>()) {
    animator->SetTrigger(std::string(STAGE_MOVE_TRIGGER));
  }
}

void MainUIManager::UpgradeNormalStageText() {
  UpdateNormalStageText();
  FireStageMove();
}

void MainUIManager::UpdateBossStageText() {
  if (engine::ProgressBar* bar = stageSlider.Get()) {
    bar->SetValue(1.0f);
  }
  SetText(stageText, "BOSS");
  FireStageMove();
}

void MainUIManager::UpdateTimeStageText(float distance, float currentDistance) {
  if (engine::ProgressBar* bar = stageSlider.Get()) {
    bar->SetValue(distance > 0.0f ? currentDistance / distance : 0.0f);
  }
  SetText(stageText, "TIME");
  FireStageMove();
}

void MainUIManager::UpdateMainStageText() {
  if (engine::ProgressBar* bar = stageSlider.Get()) {
    bar->SetValue(1.0f);
  }
  HideStageText();
}

void MainUIManager::CloseMenu(const engine::Ref<engine::Entity>& menu) {
  engine::Entity* e = menu.Get();
  if (!e) {
    return;
  }
  if (auto* list = e->GetComponentInSubtree<engine::ScrollView>(true)) {
    list->ScrollToTop();
  }
  e->SetActive(false);
}

void MainUIManager::OpenMenu(const engine::Ref<engine::Entity>& menu,
                             void (MainUIManager::*close)()) {
  if (IsShown(menu)) {
    (this->*close)();
    return;
  }
  CloseAllMenu();
  SetShown(menu, true);
}

void MainUIManager::OpenSkillMenu() {
  OpenMenu(skillMenu, &MainUIManager::CloseSkillMenu);
}
void MainUIManager::OpenAttributeMenu() {
  OpenMenu(attributeMenu, &MainUIManager::CloseAttributeMenu);
}
void MainUIManager::OpenRelicMenu() {
  OpenMenu(relicMenu, &MainUIManager::CloseRelicMenu);
}
void MainUIManager::OpenTurretMenu() {
  OpenMenu(turretMenu, &MainUIManager::CloseTurretMenu);
}
void MainUIManager::CloseSkillMenu() {
  CloseMenu(skillMenu);
}
void MainUIManager::CloseAttributeMenu() {
  CloseMenu(attributeMenu);
}
void MainUIManager::CloseRelicMenu() {
  CloseMenu(relicMenu);
}
void MainUIManager::CloseTurretMenu() {
  CloseMenu(turretMenu);
}

void MainUIManager::CloseAllMenu() {
  CloseSkillMenu();
  CloseAttributeMenu();
  CloseRelicMenu();
  CloseTurretMenu();
}

bool MainUIManager::IsTurretMenuOpened() const {
  return IsShown(turretMenu);
}
bool MainUIManager::IsBattleMenuOpened() const {
  return IsShown(battleMenu);
}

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
void MainUIManager::ShowBattleMenu() {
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
  for (const auto& button : mainButtons) {
    SetShown(button, false);
  }
  for (const auto& button : skillButtons) {
    SetShown(button, true);
  }
  // The bomb needs no purchase; the other three are usable once bought.
  static constexpr std::array<std::string_view, 3> PURCHASE_KEYS{
      Constant::SkillHealPurchaseData, Constant::SkillPullPurchaseData,
      Constant::SkillPowerupPurchaseData};
  for (size_t i = 0; i < PURCHASE_KEYS.size() && i + 1 < skillButtons.size(); ++i) {
    SetUsable(skillButtons[i + 1], IsYes(PURCHASE_KEYS[i]));
  }
  SetUsable(createMetalButton, false);
  if (engine::Toggle* move = moveTurretToggle.Get()) {
    // Switching off runs the switch's own handler, which pins the turrets again.
    if (move->IsOn()) {
      move->SetIsOn(false);
    }
    move->GetEntity().SetActive(false);
  }
  SetShown(startBattleButton, false);
  SetShown(quitBattleButton, true);
  if (engine::Button* quit = quitBattleButton.Get()) {
    // One binding per battle, even if a previous battle's was not dropped.
    quit->clicked.DisconnectAll();
    quit->clicked.Connect([] {
      if (BattleManager* battle = BattleManager::instance.Get()) {
        battle->GameOver();
      }
    });
  }
  SetShown(shopButton, false);
  SetShown(settingsButton, false);
}

void MainUIManager::ReadyToMain() {
  for (const auto& button : mainButtons) {
    SetShown(button, true);
  }
  for (const auto& button : skillButtons) {
    SetShown(button, false);
  }
  SetUsable(createMetalButton, true);
  SetShown(moveTurretToggle, true);
  SetShown(startBattleButton, true);
  SetShown(quitBattleButton, false);
  if (engine::Button* quit = quitBattleButton.Get()) {
    quit->clicked.DisconnectAll();
  }
  SetShown(shopButton, true);
  SetShown(settingsButton, true);
  HideSkipButton();
}

void MainUIManager::ShowSkipButton() {
  if (Store().GetInt(Constant::PlayerLevelData) >= 2 &&
      Store().GetInt(Constant::NormalStageData) < GameManager::SKIP_STAGE) {
    SetShown(skipButton, true);
  }
}

void MainUIManager::HideSkipButton() {
  SetShown(skipButton, false);
}
void MainUIManager::ShowSkipPopup() {
  SetShown(skipPopup, true);
}
void MainUIManager::HideSkipPopup() {
  SetShown(skipPopup, false);
}

void MainUIManager::UpdateBossTimerButton(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= bossTimerButtons.size()) {
    engine::LogWarning("main screen: no boss cooldown button " + std::to_string(index));
    return;
  }
  if (TimerButtonHandler* timer = bossTimerButtons[static_cast<size_t>(index)].Get()) {
    timer->Reset();
  }
}

void MainUIManager::ShowRemoveTurretButton() {
  const GameManager* game = Game();
  if (game && game->IsOnBattle()) {
    return;
  }
  SetShown(removeTurretButton, true);
}

void MainUIManager::HideRemoveTurretButton() {
  SetShown(removeTurretButton, false);
}
void MainUIManager::ShowRemoveTurretPopup() {
  SetShown(removeTurretPopup, true);
}
void MainUIManager::HideRemoveTurretPopup() {
  SetShown(removeTurretPopup, false);
}

void MainUIManager::ShowWarning(Warning warning) {
  engine::Text* line = warningText.Get();
  if (!line) {
    return;
  }
  // Hiding first restarts whatever hides the line after a while.
  if (line->GetEntity().IsSwitchedOn()) {
    line->GetEntity().SetActive(false);
  }
  line->SetText(std::string(WarningText(warning)));
  line->GetEntity().SetActive(true);
}

void MainUIManager::ShowBattleEndPanel() {
  SetShown(battleEndPanel, true);
}
void MainUIManager::HideBattleEndPanel() {
  SetShown(battleEndPanel, false);
}

void MainUIManager::ShowBossResultSucceedPopup(int32_t gem, int32_t coin) {
  SetText(bossResultText, "보스 사냥에 성공하셨습니다!");
  SetText(bossResultGemText, FormatNumber(static_cast<int64_t>(gem)));
  SetText(bossResultCoinText, FormatNumber(static_cast<int64_t>(coin)));
  SetShown(bossResultPopup, true);
}

void MainUIManager::ShowBossResultFailPopup() {
  SetText(bossResultText, "보스 사냥에 실패하셨습니다");
  SetText(bossResultGemText, "0");
  SetText(bossResultCoinText, "0");
  SetShown(bossResultPopup, true);
}

void MainUIManager::HideBossResultPopup() {
  SetShown(bossResultPopup, false);
}

void MainUIManager::ShowTimeResultPopup(int64_t record, int32_t coin) {
  TimeResultPopupHandler* popup = timeResultPopup.Get();
  if (!popup) {
    return;
  }
  popup->Show(record, coin);
  popup->GetEntity().SetActive(true);
}

void MainUIManager::HideTimeResultPopup() {
  SetShown(timeResultPopup, false);
}

void MainUIManager::ShowRelicGetPopup(Relic relic) {
  RelicGetPopupHandler* popup = relicGetPopup.Get();
  if (!popup) {
    return;
  }
  popup->Show(relic);
  popup->GetEntity().SetActive(true);
}

void MainUIManager::HideRelicGetPopup() {
  SetShown(relicGetPopup, false);
}

void MainUIManager::ShowLevelUpPopup() {
  LevelUpPopupHandler* popup = levelUpPopup.Get();
  if (!popup) {
    return;
  }
  popup->Show();
  popup->GetEntity().SetActive(true);
}

void MainUIManager::HideLevelUpPopup() {
  SetShown(levelUpPopup, false);
}
void MainUIManager::ShowTutorial() {
  SetShown(tutorial, true);
}

void MainUIManager::UpdateBGMVolume() {
  if (engine::Slider* s = bgmSlider.Get()) {
    s->SetValueSilently(Store().GetFloat(Constant::BGMVolume));
  }
}

void MainUIManager::UpdateSFXVolume() {
  if (engine::Slider* s = sfxSlider.Get()) {
    s->SetValueSilently(Store().GetFloat(Constant::SFXVolume));
  }
}

void MainUIManager::UpdateMute() {
  if (engine::Toggle* t = muteToggle.Get()) {
    t->SetIsOnSilently(IsYes(Constant::Mute));
  }
}

void MainUIManager::BGMSliderChanged(float value) {
  Store().SetFloat(Constant::BGMVolume, value);
  if (SoundManager* sound = SoundManager::instance.Get()) {
    sound->SetBackgroundVolume(value);
  }
}

void MainUIManager::SFXSliderChanged(float value) {
  Store().SetFloat(Constant::SFXVolume, value);
  if (SoundManager* sound = SoundManager::instance.Get()) {
    sound->SetEffectVolume(value);
  }
}

void MainUIManager::MuteToggleChanged(bool isOn) {
  Store().SetInt(Constant::Mute, isOn ? 1 : 0);
  if (SoundManager* sound = SoundManager::instance.Get()) {
    if (isOn) {
      sound->Mute();
    } else {
      sound->UnMute();
    }
  }
}

}  // namespace game
