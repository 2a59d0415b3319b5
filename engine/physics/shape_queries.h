#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "engine/physics/physics_world.h"

namespace engine {

// Exact tests of one shape in its own frame (centred on the shape, axes of its body), used by
// the world's queries once the broadphase has found candidates.

/// The radius of the smallest sphere about the shape's centre that holds the whole shape.
float BoundingRadius(const ShapeDesc& shape);

/// True when a sphere at `center` with `radius` touches or overlaps the shape.
bool SphereOverlapsShape(const ShapeDesc& shape, const glm::vec3& center, float radius);

struct ShapeRayHit {
  float distance;    ///< Along the unit direction from the origin.
  glm::vec3 normal;  ///< Unit, in the shape's frame.
};

/// Where a ray (unit `direction`) enters the shape. A ray that starts inside does not hit.
std::optional<ShapeRayHit> RayHitsShape(const ShapeDesc& shape, const glm::vec3& origin,
                                        const glm::vec3& direction);

}  // namespace engine
