/*
 * Throws a pickup on activation and takes it back by a timed call, whose deactivation parks it.
 * Whoever throws it must place it before activating it.
 */
#include "game/enemy/item.h"

#include "engine/core/object/entity.h"
#include "engine/core/scene/world.h"

namespace game {

namespace {

float Sign(int draw) {
  return draw != 0 ? -1.0f : 1.0f;
}

}  // namespace

void Item::OnCreate() {
  rb = GetEntity().GetComponent<engine::RigidBody>();
}

void Item::OnActivate() {
  engine::Random& random = GetWorld().Random();
  const int sx = random.Range(0, 2);
  const int sz = random.Range(0, 2);
  const int fx = random.Range(25, 50);
  const int fy = random.Range(250, 300);
  const int fz = random.Range(25, 50);
  if (engine::RigidBody* body = rb.Get()) {
    // The sideways forces are 25 to 49 with a random sign on each axis, against 250 to 299 upward,
    // so the jump is mostly vertical.
    body->AddForce(glm::vec3(static_cast<float>(fx) * Sign(sx), static_cast<float>(fy),
                             static_cast<float>(fz) * Sign(sz)),
                   engine::ForceMode::Force);
  }
  CallLater(&Item::DestroyItem, LIFE_TIME);
}

void Item::OnDeactivate() {
  // A pickup deactivated early (its scene ending, say) starts its next throw afresh.
  CancelCalls(&Item::DestroyItem);
  GetTransform().SetPosition(glm::vec3(PARKED));
}

void Item::DestroyItem() {
  GetEntity().SetActive(false);
}

}  // namespace game
