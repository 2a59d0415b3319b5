/*
 * Turns a rotation toward another by a limited angle and keeps only the heading.
 */
#include "game/enemy/turning.h"

#include <algorithm>
#include <cmath>

#include "engine/object/rotation.h"

namespace game {

glm::quat TurnHeadingToward(const glm::quat& current, const glm::quat& desired, float maxDegrees) {
  // A quaternion and its negative are the same rotation, hence the absolute value; the cap keeps
  // rounding errors out of acos.
  const float c = std::min(std::abs(glm::dot(current, desired)), 1.0f);
  glm::quat turned = desired;
  if (c <= 0.999999f) {
    const float angle = 2.0f * std::acos(c) * 57.29578f;
    // With 90 degrees to go and a limit of 9, the blend is 0.1.
    if (angle != 0.0f) turned = glm::slerp(current, desired, std::min(1.0f, maxDegrees / angle));
  }
  const float heading = engine::ToEulerDegrees(turned).y;
  return engine::EulerDegrees(glm::vec3(0.0f, heading, 0.0f));
}

}  // namespace game
