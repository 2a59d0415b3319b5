/*
 * Adds a timed jump to the ordinary move.
 */
#include "game/enemy/boss4.h"

#include "engine/core/scene/world.h"
#include "engine/physics/rigid_body.h"

namespace game {

void Boss4::Pool() {
  PoolDamageTexts(DamageTextPoolSize());
}

void Boss4::Move(const glm::vec3& position) {
  Enemy::Move(position);
  // The call that lifts timer to jumpCoolTime still returns, so the jump comes on the next call.
  if (timer < jumpCoolTime) {
    timer += GetWorld().Time().DeltaTime();
    return;
  }
  if (engine::RigidBody* body = rb.Get()) {
    body->AddForce(glm::vec3(0.0f, JUMP_FORCE, 0.0f), engine::ForceMode::Force);
  }
  timer = 0.0f;
}

}  // namespace game
