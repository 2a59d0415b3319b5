/*
 * Damages the turret it touches, then calls HitBullet; once didHit is set, further contacts do
 * nothing.
 */
#include "game/enemy/obstacle.h"

#include "engine/core/object/entity.h"
#include "game/turret/turret.h"

namespace game {

void Obstacle::OnContactBegin(const engine::Contact& contact) {
  if (didHit || !contact.other) {
    return;
  }
  Turret* turret = contact.other->GetComponent<Turret>();
  if (!turret) {
    return;
  }
  turret->TakeDamage(damage);
  HitBullet();
}

}  // namespace game
