/*
 * Switches the main screen between moving turrets and pointing at them. The toggle's change event
 * enters at OnSwitch, which picks MoveTurrets or PinTurrets; each sets the mode first, then the
 * look of the toggle's image, then its label. The mode lives in the enabled flags of the mover and
 * the pointer, so this handler keeps no copy of it.
 */
#include "game/turret/move_turret_button_handler.h"

#include <string>

#include "engine/core/object/fields.h"
#include "engine/platform/log.h"
#include "game/core/game_manager.h"
#include "game/core/main_screen.h"
#include "game/turret/turret_mover.h"
#include "game/turret/turret_pointer.h"

namespace game {

namespace {

// Enables the mover or the pointer of the surviving game manager, disables the other.
void SwitchMode(bool moving) {
  // Without a manager the mode stays as it was, yet the callers still change the look and the
  // label.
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
  // Done in both directions, so a remove button shown in one mode does not stay on screen in the
  // next.
  if (MainScreen* screen = MainScreen::Current()) {
    screen->HideRemoveTurretButton();
  }
}

}  // namespace

void MoveTurretButtonHandler::DeclareFields(engine::FieldList& f) {
  f.Field("onSprite", onSprite);
  f.Field("offSprite", offSprite);
  f.Field("moveLabel", moveLabel);
  f.Field("pinLabel", pinLabel);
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
  ShowLabel(pinLabel, "pinLabel");
}

void MoveTurretButtonHandler::PinTurrets() {
  SwitchMode(false);
  ShowLook(offSprite);
  ShowLabel(moveLabel, "moveLabel");
}

void MoveTurretButtonHandler::ShowLabel(const std::string& label, const char* field) {
  engine::Text* shown = text.Get();
  if (!shown) {
    return;
  }
  if (label.empty()) {
    // One flag serves both labels: once either is reported missing, the other is not logged.
    if (!loggedMissingLabel_) {
      loggedMissingLabel_ = true;
      engine::LogWarning(std::string("move turret toggle: no ") + field +
                         " in the scene data; the label is left as it is");
    }
    return;
  }
  shown->SetText(label);
}

void MoveTurretButtonHandler::ShowLook(const engine::Ref<engine::Image>& look) {
  const engine::Image* from = look.Get();
  engine::Toggle* control = toggle.Get();
  engine::Image* image = control ? control->GetEntity().GetComponent<engine::Image>() : nullptr;
  if (!from || !image) {
    return;
  }
  // Only these three properties are copied; the image's other settings stay, and the source image
  // is only read.
  image->shape = from->shape;
  image->color = from->color;
  image->cornerRadius = from->cornerRadius;
}

}  // namespace game
