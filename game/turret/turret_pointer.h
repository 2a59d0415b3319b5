#pragma once

#include "engine/core/object/component.h"
#include "engine/core/object/ref.h"

namespace game {

class Turret;
class TurretMover;

/// Selects the turret the player taps while pointing mode is on: it flinches, shows its
/// range, and the main screen offers the remove-turret button. A tap on empty ground
/// deselects; taps on UI controls and taps while a skill is held change nothing. It sits on
/// the surviving game-manager object; the selection is a weak reference, so it reads as none
/// after a scene load.
class TurretPointer : public engine::Component {
  SCRAPLINE_COMPONENT(TurretPointer)

 public:
  // Taken at creation.
  engine::Ref<TurretMover> turretMover;  ///< the mover on the same object
  // Runtime state.
  engine::Ref<Turret> pointedTurret;

  Turret* PointedTurret() const { return pointedTurret.Get(); }
  /// Whether any UI element lies under the pointer.
  bool IsPointerOverUIButton();

 protected:
  void OnCreate() override;
  void OnFrame() override;
};

}  // namespace game
