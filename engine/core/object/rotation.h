#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// Axes follow the usual game convention: +X right, +Y up, +Z forward (left-handed).

/// Rotation from Euler angles in degrees, applied Z, then X, then Y.
glm::quat EulerDegrees(const glm::vec3& degrees);
/// Euler angles in degrees (each in [0, 360)) of a rotation; inverse of EulerDegrees.
glm::vec3 ToEulerDegrees(const glm::quat& rotation);
/// A rotation whose forward (+Z) is `forward` and whose up is as close to `up` as possible.
/// A zero forward gives the identity.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0));
/// Turns `from` toward `to` by at most `maxDegrees`.
glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees);
/// Angle in degrees between two rotations.
float AngleBetween(const glm::quat& a, const glm::quat& b);

}  // namespace engine
