#pragma once

#include <glm/glm.hpp>

namespace engine {

class Collider;
class Entity;
class RigidBody;

/// One collider met by a ray. The pointers are valid for the current frame.
struct RayHit {
  Collider* collider = nullptr;
  Entity* entity = nullptr;        ///< The collider's entity.
  RigidBody* rigidBody = nullptr;  ///< The body moving the collider, if any.
  glm::vec3 point{0.0f};           ///< World point on the collider's surface.
  glm::vec3 normal{0.0f};          ///< Unit surface normal at the point.
  float distance = 0.0f;           ///< From the ray's origin, in world units.
};

}  // namespace engine
