#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace game {

/// The turning rule of guns and enemies: turns `current` toward `target` by at most
/// `maxDegrees` (a spherical interpolation by step ÷ angle, reaching the target when the
/// remaining angle is within the step) and keeps only the heading: the result is a rotation
/// about the vertical axis, pitch and roll zero.
glm::quat TurnYawToward(const glm::quat& current, const glm::quat& target, float maxDegrees);

}  // namespace game
