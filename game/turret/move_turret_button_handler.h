#pragma once

#include <string>

#include "engine/core/object/component.h"
#include "engine/core/object/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_actions.h"

namespace game {

/// The move toggle of the main screen: on is moving mode (turrets follow the finger, every
/// range shown), off is pointing mode (a tap selects a turret). It switches the turret mover
/// and pointer of the surviving game-manager object, found again at every switch.
class MoveTurretButtonHandler : public engine::Component, public engine::UiActionReceiver {
  SCRAPLINE_COMPONENT(MoveTurretButtonHandler)

 public:
  // Editor-set: the label in pointing mode (it offers to move) and in moving mode (it offers
  // to pin the turrets down).
  std::string moveLabel;
  std::string pinLabel;
  // Editor-set: looks (shape, colour, corners) the toggle's image takes in moving and in
  // pointing mode.
  engine::Ref<engine::Image> onSprite;
  engine::Ref<engine::Image> offSprite;
  // Taken at creation.
  engine::Ref<engine::Toggle> toggle;  ///< on the same object
  engine::Ref<engine::Text> text;      ///< the first label among its descendants

  void DeclareFields(engine::FieldList& f) override;
  /// The toggle's change event is bound in scene data to "OnSwitch".
  SCRAPLINE_UI_ACTIONS(MoveTurretButtonHandler, OnSwitch)

  void OnSwitch(bool isOn);
  /// Moving mode: mover on, pointer off, remove button hidden, label `pinLabel`.
  void MoveTurrets();
  /// Pointing mode: mover off, pointer on, remove button hidden, label `moveLabel`.
  void PinTurrets();

 protected:
  void OnCreate() override;

 private:
  void ShowLook(const engine::Ref<engine::Image>& look);
  /// Writes `label` on the toggle's label; an empty one (missing from the scene data) leaves
  /// the label as it is and is logged once.
  void ShowLabel(const std::string& label, const char* field);

  bool loggedMissingLabel_ = false;
};

}  // namespace game
