#pragma once

#include <cstdint>
#include <limits>

namespace engine {

/// What a rigid body moved as a point mass (RigidBody::pointMass) keeps between steps: the
/// height of the surface it last found under itself and whether it stands on it.
struct PointMotion {
  /// The lowest point of its colliders below its origin (world units, at least 0).
  float bottom = 0.0f;
  /// Height of the surface under it; valid while `floorKnown`.
  float floor = -std::numeric_limits<float>::infinity();
  bool floorKnown = false;
  /// Standing on the surface: gravity is held by it and friction slows any sliding.
  bool grounded = false;
  /// The transform's world version after the last step: another one means code moved it.
  std::uint64_t seenVersion = 0;
};

}  // namespace engine
