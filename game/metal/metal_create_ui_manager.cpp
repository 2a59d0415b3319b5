/*
 * Keeps the metal screen's balances in step with the store and connects its speed-up popup to the
 * game manager. OnCreate registers the store listener and the click handlers; OnFirstRun then
 * fills the labels once, because the listener reports only changes. The balance updates read the
 * store anew each time, so they can be called at any moment and in any order.
 */
#include "game/metal/metal_create_ui_manager.h"

#include <string>

#include "engine/core/object/fields.h"
#include "engine/platform/log.h"
#include "engine/store/store.h"
#include "engine/store/store_listeners.h"
#include "game/core/amount_text.h"
#include "game/core/constant.h"
#include "game/core/format.h"
#include "game/core/game_manager.h"
#include "game/metal/timer_button_handler.h"
#include "game/sound/sound_manager.h"

namespace game {

namespace {

void SetStoredNumber(const engine::Ref<engine::Text>& label, std::string_view key) {
  if (engine::Text* t = label.Get()) {
    t->SetText(FormatAmount(static_cast<int64_t>(engine::Store::Current().GetInt(key))));
  }
}

// An unassigned object is skipped, so the popup and the tutorial are both optional.
void SetShown(const engine::Ref<engine::Entity>& object, bool shown) {
  if (engine::Entity* e = object.Get()) {
    e->SetActive(shown);
  }
}

}  // namespace

void MetalCreateUIManager::DeclareFields(engine::FieldList& f) {
  f.Field("playerCoinText", playerCoinText);
  f.Field("playerGemText", playerGemText);
  f.Field("playerMetalText", playerMetalText);
  f.Field("warningText", warningText);
  f.Field("metalSpeedUpButton", metalSpeedUpButton);
  f.Field("metalSpeedUpConfirmButton", metalSpeedUpConfirmButton);
  f.Field("metalSpeedUpPopup", metalSpeedUpPopup);
  f.Field("tutorial", tutorial);
  f.Field("warningTexts", warningTexts);
  f.Field("amountUnits", amountUnits);
}

void MetalCreateUIManager::OnCreate() {
  instance = this;
  // The balances follow the store by the end of the frame in which they change.
  engine::GetStoreListeners(GetWorld()).Listen(*this, [this](const engine::ChangedKeys& keys) {
    if (keys.Contains(Constant::PlayerCoinData)) {
      UpdateCoinText();
    }
    if (keys.Contains(Constant::PlayerGemData)) {
      UpdateGemText();
    }
    if (keys.Contains(Constant::PlayerMetalData)) {
      UpdateMetalText();
    }
  });
  // An empty list skips the call, so a screen without units of its own does not replace the
  // current ones with nothing.
  if (!amountUnits.empty()) {
    SetAmountUnits(amountUnits);
  }
  engine::Button* confirm = metalSpeedUpConfirmButton.Get();
  // Setup that does not need the confirm button has to come before this return, or a screen
  // without the button would miss it.
  if (!confirm) {
    return;
  }
  // The game manager survives scene loads while this screen does not: looked up per click.
  confirm->clicked.Connect([] {
    if (GameManager* game = GameManager::instance.Get()) {
      game->SpeedUpMetalCreate();
    }
  });
  // The button reference is captured by value and resolved at the click, so a button destroyed in
  // the meantime is skipped. This handler restarts the timer separately from the speed-up itself,
  // even when no game manager is found.
  confirm->clicked.Connect([button = metalSpeedUpButton] {
    if (TimerButtonHandler* timer = button.Get()) {
      timer->Reset();
    }
  });
}

void MetalCreateUIManager::OnFirstRun() {
  UpdateCoinText();
  UpdateGemText();
  UpdateMetalText();
  engine::LogInfo("NUM: " + std::to_string(GameManager::TutorialStage));
  if (GameManager::TutorialStage > 0) {
    SetShown(tutorial, true);
  }
}

void MetalCreateUIManager::OnDestroy() {
  // Another screen may have registered itself before this one is destroyed; its registration must
  // not be cleared.
  if (instance.Get() == this) {
    instance.Reset();
  }
}

void MetalCreateUIManager::UpdateCoinText() {
  SetStoredNumber(playerCoinText, Constant::PlayerCoinData);
}
void MetalCreateUIManager::UpdateGemText() {
  SetStoredNumber(playerGemText, Constant::PlayerGemData);
}
void MetalCreateUIManager::UpdateMetalText() {
  SetStoredNumber(playerMetalText, Constant::PlayerMetalData);
}

void MetalCreateUIManager::ShowWarning(Warning warning) {
  PlaySoundCue(SoundCue::Refused);
  warningLine_.Show(warning);
}

void MetalCreateUIManager::ShowMetalSpeedUpPopup() {
  SetShown(metalSpeedUpPopup, true);
}
void MetalCreateUIManager::HideMetalSpeedUpPopup() {
  SetShown(metalSpeedUpPopup, false);
}

}  // namespace game
