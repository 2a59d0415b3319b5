#pragma once

#include <glm/glm.hpp>

namespace engine {

class Entity;
class Component;

/// One side's view of two colliders starting to touch. Valid only during the callback.
struct Contact {
  Entity* other = nullptr;             ///< The entity of the other collider.
  Component* otherCollider = nullptr;  ///< The other collider component.
  Component* ownCollider = nullptr;    ///< The collider of the receiving entity that touched.
  glm::vec3 point{0.0f};               ///< A world point of the contact.
  glm::vec3 normal{0.0f, 1.0f, 0.0f};  ///< World normal pointing from the other toward us.
};

}  // namespace engine
