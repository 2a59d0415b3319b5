/*
 * Looks for a random spot on the ground where a new turret has room. FindFreeTurretPlace turns
 * each enabled ground box into a rectangle through FloorPlan, then draws a box and a point in it
 * until the overlap test finds nothing on the turret layer or the attempts run out. Callers must
 * handle an empty result.
 */
#include "game/turret/free_place.h"

#include <utility>
#include <vector>

#include "engine/object/layer_mask.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/scene/world.h"
#include "game/core/game_manager.h"

namespace game {

namespace {

// Bounds in world x and z; min equals max along an axis where the box is too narrow for the inset.
struct Area {
  float minX, maxX, minZ, maxZ;
};

// The floor plan (x and z bounds) of a box collider, kept FREE_PLACE_RADIUS inside its edge
// where the box is wide enough.
Area FloorPlan(const engine::BoxCollider& box) {
  const engine::Transform& t = box.GetEntity().GetTransform();
  const glm::vec3 scale = t.LossyScale();
  const glm::vec3 half = glm::abs(box.size * scale) * 0.5f;
  const glm::mat3 rotation = glm::mat3_cast(t.Rotation());
  const glm::vec3 centre = t.Position() + rotation * (box.center * scale);
  glm::vec3 extent(0.0f);
  for (int axis = 0; axis < 3; ++axis) {
    // Adds up how far each turned box axis reaches along the world axes. Half sizes of 4 in x and
    // 1 in z, turned 45 degrees about y, reach 0.707 * 4 + 0.707 * 1, about 3.54, in both x and z.
    extent += glm::abs(rotation[axis]) * half[axis];
  }
  auto inset = [](float lo, float hi) {
    // With a radius of 1, bounds of -5 and 5 become -4 and 4, while 0 and 1.5 collapse to the
    // middle, 0.75, as an inset would cross them over.
    if (hi - lo > 2.0f * FREE_PLACE_RADIUS) {
      return std::pair{lo + FREE_PLACE_RADIUS, hi - FREE_PLACE_RADIUS};
    }
    const float mid = 0.5f * (lo + hi);
    return std::pair{mid, mid};
  };
  const auto [minX, maxX] = inset(centre.x - extent.x, centre.x + extent.x);
  const auto [minZ, maxZ] = inset(centre.z - extent.z, centre.z + extent.z);
  return {minX, maxX, minZ, maxZ};
}

}  // namespace

std::optional<glm::vec3> FindFreeTurretPlace(engine::World& world) {
  const GameManager* manager = GameManager::instance.Get();
  auto* physics = world.GetSystem<engine::PhysicsSystem>();
  if (!manager || !physics) {
    return std::nullopt;
  }
  std::vector<Area> ground;
  for (const engine::BoxCollider* box : world.FindComponents<engine::BoxCollider>()) {
    if (!box->IsEnabled()) {
      continue;
    }
    if ((engine::LayerBit(box->GetEntity().Layer()) & manager->groundLayer) == 0) {
      continue;
    }
    ground.push_back(FloorPlan(*box));
  }
  if (ground.empty()) {
    return std::nullopt;
  }
  engine::Random& random = world.Random();
  for (int attempt = 0; attempt < FREE_PLACE_ATTEMPTS; ++attempt) {
    // Boxes are drawn with equal chance whatever their size.
    const Area& area =
        ground[static_cast<size_t>(random.Range(0, static_cast<int>(ground.size())))];
    const glm::vec3 place(random.Range(area.minX, area.maxX), 0.0f,
                          random.Range(area.minZ, area.maxZ));
    if (physics->OverlapSphere(place, FREE_PLACE_RADIUS, manager->turretLayer).empty()) {
      return place;
    }
  }
  return std::nullopt;
}

}  // namespace game
