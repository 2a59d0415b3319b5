/*
 * Limits how far a rotation may turn in one step, then drops pitch and roll.
 */
#include "game/turret/turning.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object/rotation.h"

namespace game {

glm::quat TurnYawToward(const glm::quat& current, const glm::quat& target, float maxDegrees) {
  // A quaternion and its negative are the same rotation, so the sign is dropped.
  const float c = std::min(std::abs(glm::dot(current, target)), 1.0f);
  glm::quat turned = target;
  if (c <= 0.999999f) {
    const float angle = 2.0f * std::acos(c) * 57.29578f;
    if (angle != 0.0f) {
      // With 90 degrees left and a step of 6, the fraction is 6 / 90.
      turned = glm::slerp(current, target, std::min(1.0f, maxDegrees / angle));
    }
  }
  const float yaw = engine::ToEulerDegrees(turned).y;
  return engine::EulerDegrees(glm::vec3(0.0f, yaw, 0.0f));
}

}  // namespace game
