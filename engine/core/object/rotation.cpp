/*
 * Converts between Euler angles and quaternions, and builds, measures and limits rotations. Angles
 * are degrees at the interface and radians inside, with DEG as the factor between them.
 */
#include "engine/core/object/rotation.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float DEG = 3.14159265358979323846f / 180.0f;
}

glm::quat EulerDegrees(const glm::vec3& d) {
  const glm::quat qx = glm::angleAxis(d.x * DEG, glm::vec3(1, 0, 0));
  const glm::quat qy = glm::angleAxis(d.y * DEG, glm::vec3(0, 1, 0));
  const glm::quat qz = glm::angleAxis(d.z * DEG, glm::vec3(0, 0, 1));
  return qy * qx * qz;
}

glm::vec3 ToEulerDegrees(const glm::quat& q) {
  // Decompose R = Ry * Rx * Rz.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // m[col][row]
  const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
  float x = std::asin(sinX);
  float y, z;
  // Near x = ±90 degrees (from about 89.2) cos x approaches zero and both atan2 calls would get
  // vanishing arguments. There y and z turn about the same axis, so z is set to 0 and y takes the
  // whole turn.
  if (std::abs(sinX) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  auto wrap = [](float deg) {
    // fmod keeps the sign: -90 stays -90 and becomes 270 below.
    float w = std::fmod(deg, 360.0f);
    if (w < 0) {
      w += 360.0f;
    }
    // A tiny negative angle plus 360 can round to exactly 360, which must become 0 to stay inside
    // the range.
    if (w >= 360.0f) {
      w -= 360.0f;
    }
    return w;
  };
  return {wrap(x / DEG), wrap(y / DEG), wrap(z / DEG)};
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
  const float len = glm::length(forward);
  if (len < 1e-6f) {
    return glm::quat(1, 0, 0, 0);
  }
  const glm::vec3 z = forward / len;
  glm::vec3 x = glm::cross(up, z);
  if (glm::length(x) < 1e-6f) {
    // Looking straight along up: pick any right axis.
    x = glm::cross(glm::abs(z.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1), z);
  }
  x = glm::normalize(x);
  const glm::vec3 y = glm::cross(z, x);
  return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

float AngleBetween(const glm::quat& a, const glm::quat& b) {
  // q and -q are the same rotation, hence the absolute value. The cap at 1 stops rounding from
  // pushing acos outside its domain, which would give NaN.
  const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
  return 2.0f * std::acos(d) / DEG;
}

glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
  const float angle = AngleBetween(from, to);
  // Also catches equal rotations, so the division below never sees a zero angle.
  if (angle <= 1e-4f || maxDegrees >= angle) {
    return to;
  }
  if (maxDegrees <= 0.0f) {
    return from;
  }
  // With 90 degrees to go and a limit of 30, the fraction is 1/3.
  return glm::slerp(from, to, maxDegrees / angle);
}

}  // namespace engine
