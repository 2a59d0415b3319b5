#include "game/turret/move_turret_button_handler.h"

#include <string>

#include "game/core/game_manager.h"
#include "game/turret/turret_mover.h"
#include "game/turret/turret_pointer.h"
#include "game/ui/main_ui_manager.h"

namespace game {

namespace {

// Enables the mover or the pointer of the surviving game manager, disables the other.
void SwitchMode(bool moving) {
  GameManager* manager = GameManager::instance.Get();
  if (!manager) {
    return;
  }
  engine::Entity& holder = manager->GetEntity();
  if (TurretMover* mover = holder.GetComponent<TurretMover>()) {
    mover->SetEnabled(moving);
  }
  if (TurretPointer* pointer = holder.GetComponent<TurretPointer>()) {
    pointer->SetEnabled(!moving);
  }
  if (MainUIManager* screen = MainUIManager::instance.Get()) {
    screen->HideRemoveTurretButton();
  }
}

}  // namespace

void MoveTurretButtonHandler::DeclareFields(engine::FieldList& f) {
  f.Field("onSprite", onSprite);
  f.Field("offSprite", offSprite);
}

void MoveTurretButtonHandler::OnCreate() {
  toggle = GetEntity().GetComponent<engine::Toggle>();
  text = GetEntity().GetComponentInSubtree<engine::Text>(true);
}

void MoveTurretButtonHandler::OnSwitch(bool isOn) {
  if (isOn) {
    MoveTurrets();
  } else {
    PinTurrets();
  }
}

void MoveTurretButtonHandler::MoveTurrets() {
  SwitchMode(true);
  ShowLook(onSprite);
  if (engine::Text* label = text.Get()) {
    label->SetText(std::string(PIN_LABEL));
  }
}

void MoveTurretButtonHandler::PinTurrets() {
  SwitchMode(false);
  ShowLook(offSprite);
  if (engine::Text* label = text.Get()) {
    label->SetText(std::string(MOVE_LABEL));
  }
}

void MoveTurretButtonHandler::ShowLook(const engine::Ref<engine::Image>& look) {
  const engine::Image* from = look.Get();
  engine::Toggle* control = toggle.Get();
  engine::Image* image = control ? control->GetEntity().GetComponent<engine::Image>() : nullptr;
  if (!from || !image) {
    return;
  }
  image->shape = from->shape;
  image->color = from->color;
  image->cornerRadius = from->cornerRadius;
}

}  // namespace game
