#pragma once

#include <cstdint>

#include "engine/core/object/ref.h"
#include "engine/render/line_renderer.h"
#include "game/turret/turret_weapon.h"

namespace game {

/// A weapon that hurts every enemy on a straight line of LASER_LENGTH units at each shot
/// instead of firing bullets. Its beam is shown while it attacks. Laser hits are never
/// critical and carry no status effect; the laser has no recoil.
class TurretWeaponLaser : public TurretWeapon {
  SCRAPLINE_COMPONENT(TurretWeaponLaser)

 public:
  static constexpr int32_t LASER_LENGTH = 50;

  engine::Ref<engine::LineRenderer> laser;  ///< the beam; active only while attacking

  void DeclareFields(engine::FieldList& f) override;

  void ShootBullet() override;
  void Attack() override;
  void StopAttack() override;

 protected:
  // A power change restarts firing through StopAttack, which hides the beam; firing goes on,
  // so the beam is shown again.
  void OnFiringRestarted() override { ShowBeam(); }

 private:
  void ShowBeam();
};

}  // namespace game
