/*
 * Replaces pooled bullets with a beam that hurts enemies along its length. The beam line is shown
 * from Attack to StopAttack, while damage is dealt only on the base class's firing schedule,
 * through the overridden ShootBullet.
 */
#include "game/turret/turret_weapon_laser.h"

#include "engine/core/scene/world.h"
#include "engine/math/ray.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/ray_hit.h"
#include "game/core/game_manager.h"
#include "game/enemy/enemy.h"
#include "game/sound/sound_manager.h"
#include "game/turret/turret.h"

namespace game {

void TurretWeaponLaser::DeclareFields(engine::FieldList& f) {
  TurretWeapon::DeclareFields(f);
  f.Field("laser", laser);
}

void TurretWeaponLaser::ShowBeam() {
  engine::LineRenderer* beam = laser.Get();
  if (!beam) {
    return;
  }
  beam->GetEntity().SetActive(true);
  if (beam->PositionCount() < 2) {
    beam->SetPositionCount(2);
  }
  // Sets one end of the line, LASER_LENGTH along z, the same length the damage ray uses; point 1
  // is left as it is.
  beam->SetPosition(0, glm::vec3(0.0f, 0.0f, 1.0f) * static_cast<float>(LASER_LENGTH));
}

void TurretWeaponLaser::Attack() {
  if (IsFiring()) {
    return;
  }
  // The beam shows at once, though the first damage comes at least a period later.
  ShowBeam();
  TurretWeapon::Attack();
}

void TurretWeaponLaser::StopAttack() {
  if (engine::LineRenderer* beam = laser.Get()) {
    beam->GetEntity().SetActive(false);
  }
  TurretWeapon::StopAttack();
}

void TurretWeaponLaser::ShootBullet() {
  auto* physics = GetWorld().GetSystem<engine::PhysicsSystem>();
  const GameManager* manager = GameManager::instance.Get();
  if (physics && manager) {
    const engine::Entity* muzzle = shootPoint.Get();
    const engine::Transform& from = muzzle ? muzzle->GetTransform() : GetTransform();
    const engine::Ray ray{from.Position(), from.Forward()};
    Turret* turret = GetEntity().GetComponentInAncestors<Turret>();
    for (const engine::RayHit& hit :
         physics->HitsAlongRay(ray, static_cast<float>(LASER_LENGTH), manager->enemyLayer)) {
      if (!hit.entity) {
        continue;
      }
      if (Enemy* target = hit.entity->GetComponentInAncestors<Enemy>()) {
        target->TakeDamage(damage, false);
        if (turret) {
          // Adds the full damage of the hit, whatever health the enemy had left.
          turret->damageDealt += damage;
        }
      }
    }
  }
  PlaySoundEffect(soundEffect);
}

}  // namespace game
