#pragma once

#include <optional>

#include <glm/glm.hpp>

namespace engine {
class World;
}

namespace game {

// TEMPORARY until the turret mover exists (it finds places through the camera's view of the
// ground): a random place on the ground boxes (colliders on the ground layer) that no turret
// or creator collider overlaps within FREE_PLACE_RADIUS, with y = 0. Tries a bounded number
// of times; none when the ground has no free place or there is no ground.

inline constexpr float FREE_PLACE_RADIUS = 1.0f;
inline constexpr int FREE_PLACE_ATTEMPTS = 200;

std::optional<glm::vec3> FindFreeTurretPlace(engine::World& world);

}  // namespace game
