#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace game {

/// Turns `current` toward `desired` by at most `maxDegrees` and keeps only the heading: the
/// result is a rotation about the vertical axis, pitch and roll zero. The angle between the
/// two is 2 × acos(|q1 · q2|) and counts as zero when |q1 · q2| exceeds 0.999999.
glm::quat TurnHeadingToward(const glm::quat& current, const glm::quat& desired, float maxDegrees);

}  // namespace game
