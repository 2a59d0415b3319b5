/*
 * Cycles between choosing a turret, walking to it and hitting it once. FindTurret picks the
 * target, and Move drops it after the hit, which makes room for the next pick.
 */
#include "game/enemy/boss2.h"

#include <algorithm>
#include <vector>

#include "engine/core/scene/world.h"
#include "game/turret/turret.h"

namespace game {

void Boss2::Pool() {
  PoolDamageTexts(DamageTextPoolSize());
}

void Boss2::FindTurret() {
  if (targetTurret) {
    return;
  }
  std::vector<Turret*> candidates = UnbrokenTurrets();
  const Turret* last = prevTurret.Get();
  // With A, B and C unbroken and B hit last, the draw is between A and C.
  std::erase(candidates, last);
  if (!candidates.empty()) {
    const int pick = GetWorld().Random().Range(0, static_cast<int>(candidates.size()));
    targetTurret = candidates[static_cast<size_t>(pick)];
    arrived = false;
  } else if (last && !last->IsBroke()) {
    targetTurret = prevTurret;
    arrived = false;
    isLastTurret = true;
  }
  if (isMoving) {
    Stop();
  }
}

void Boss2::MoveToTurret() {
  if (Turret* target = targetTurret.Get()) {
    Move(target->GetTransform().Position());
  }
}

void Boss2::Move(const glm::vec3& position) {
  Turret* target = targetTurret.Get();
  if (!target) {
    return;
  }
  if (!arrived) {
    TurnToward(target->GetTransform().Position());
    StepForward();
    // The limit is squared, so 0.1 means about 0.32 units.
    if (SquaredDistance(position, GetTransform().Position()) <= ARRIVAL_DISTANCE) {
      arrived = true;
    }
    return;
  }
  if (target->IsBroke()) {
    return;
  }
  if (isLastTurret) {
    // Starting the schedule again on each call would restart its zero first delay.
    if (!IsAttacking()) {
      Stop();
      CallRepeating(&Enemy::Attack, 0.0f, LAST_TURRET_PERIOD);
    }
    return;
  }
  Stop();
  Attack();
  // Remembered before the target is cleared, so the next FindTurret can exclude it.
  prevTurret = target;
  targetTurret.Reset();
  arrived = false;
}

}  // namespace game
