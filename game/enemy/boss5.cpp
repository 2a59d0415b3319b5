/*
 * Walks to a turret and throws pooled projectiles at it. Move turns, steps and, once arrived,
 * starts the attack schedule; Attack checks the target again and passes on to ShootObstacle.
 * Without a prefab the pool stays empty and throws do nothing.
 */
#include "game/enemy/boss5.h"

#include <cmath>

#include "engine/core/scene/world.h"
#include "engine/render/animator.h"
#include "game/turret/turret.h"

namespace game {

void Boss5::DeclareFields(engine::FieldList& f) {
  Enemy::DeclareFields(f);
  f.Field("obstacleSize", obstacleSize);
  f.Field("obstacleSpeed", obstacleSpeed);
  f.Field("shootPoint", shootPoint);
  f.Field("obstaclePrefab", obstaclePrefab).Copies(OBSTACLE_POOL_SIZE);
}

void Boss5::Pool() {
  Enemy::Pool();
  if (const engine::Entity* prefab = obstaclePrefab.Get()) {
    obstaclePool.Pool(*prefab, OBSTACLE_POOL_SIZE);
  }
}

void Boss5::OnDestroy() {
  // The projectiles wait under a holder of their own at the top of the scene; they go with
  // the boss that throws them.
  for (const auto& member : obstaclePool.pooledObjects) {
    if (engine::Entity* e = member.Get()) {
      // The pool puts its members under one holder, so destroying that takes them together; a
      // member without a parent goes by itself.
      engine::Entity* holder = e->GetTransform().Parent();
      GetWorld().Destroy(holder ? holder : e);
    }
  }
}

void Boss5::Move(const glm::vec3& position) {
  Turret* target = targetTurret.Get();
  if (!target) {
    return;
  }
  TurnToward(target->GetTransform().Position());
  if (arrived) {
    // Target and arrived are cleared together, so the next target begins with a walk.
    if (target->IsBroke()) {
      targetTurret.Reset();
      arrived = false;
      StopAttack();
    } else if (!IsAttacking()) {
      Stop();
      StartAttack();
    }
    return;
  }
  StepForward();
  // accuracy is compared with a squared distance: a value of 4 means 2 units.
  if (SquaredDistance(position, GetTransform().Position()) <= accuracy) {
    arrived = true;
  }
}

void Boss5::Attack() {
  // A schedule left without a reached target has nothing to throw at.
  if (!targetTurret || !arrived) {
    StopAttack();
    return;
  }
  if (engine::Animator* a = animator.Get()) {
    a->SetTrigger("Attack");
  }
  ShootObstacle();
}

void Boss5::ShootObstacle() {
  Obstacle* obstacle = obstaclePool.GetPooledComponent();
  if (!obstacle) {
    return;
  }
  const engine::Entity* muzzle = shootPoint.Get();
  const engine::Transform& from = muzzle ? muzzle->GetTransform() : GetTransform();
  obstacle->GetTransform().SetPosition(from.Position());
  obstacle->SetDamage(damage);
  obstacle->SetSize(obstacleSize);
  glm::vec3 direction = from.Forward();
  const float lengthSquared = glm::dot(direction, direction);
  // Only shortens: a direction of length 2 becomes 1, while a shorter one is kept, so the speed
  // stays within obstacleSpeed.
  if (lengthSquared > 1.0f) {
    direction /= std::sqrt(lengthSquared);
  }
  obstacle->SetVelocity(direction * obstacleSpeed);
  // Activation comes last, when position, damage, size and velocity are set; it also marks the
  // member as busy for the pool.
  obstacle->GetEntity().SetActive(true);
}

}  // namespace game
