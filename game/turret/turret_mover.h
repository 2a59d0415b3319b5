#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "engine/core/object/component.h"
#include "engine/core/object/entity.h"
#include "engine/core/object/ref.h"

namespace engine {
class World;
}

namespace game {

/// The part of the screen where the finger drags objects and where random places are looked
/// for, in screen pixels (origin bottom left, both ends included): inside the picture's side
/// and top margins, below the top quarter of the screen.
struct DragArea {
  float minX = 0.0f;
  float maxX = 0.0f;
  float minY = 0.0f;
  float maxY = 0.0f;

  /// The area for the current screen and camera of `world`.
  static DragArea Of(engine::World& world);
  bool Contains(glm::vec2 point) const {
    return point.x >= minX && point.x <= maxX && point.y >= minY && point.y <= maxY;
  }
};

/// Drags a turret (or, on the metal screen, a metal creator) across the ground with the
/// finger while moving mode is on, refuses to drop it onto another one, and stores the new
/// place. It also finds random free places for new turrets and creators. It sits on the
/// surviving game-manager object, so it keeps no reference into a scene beyond the object
/// being dragged (a weak one, which reads as none once that scene is gone).
class TurretMover : public engine::Component {
  SCRAPLINE_COMPONENT(TurretMover)

 public:
  /// Added to the ground point under the finger, so the object is not hidden under it.
  static constexpr glm::vec3 DRAG_OFFSET{0.3f, 0.0f, -0.9f};
  /// Radius of the sphere that must hold no other turret or creator.
  static constexpr float CLEARANCE_RADIUS = 1.0f;
  /// Rays cast at most by one search for a free place, so a full field cannot hang the game.
  static constexpr int MAX_PLACE_ATTEMPTS = 4000;

  // Runtime state.
  engine::Ref<engine::Entity> movingTurret;  ///< the object being dragged, or none
  glm::vec3 initPos{0.0f};                   ///< where it stood when it was picked up
  glm::vec3 offset = DRAG_OFFSET;

  /// A random ground place (y = 0) under the drag area that no turret or creator collider
  /// overlaps within CLEARANCE_RADIUS; none when MAX_PLACE_ATTEMPTS rays find no such place.
  std::optional<glm::vec3> GetRandomEmptyPos();

  /// Picks up an object: it follows the finger from now on.
  void SelectTurret(engine::Entity& picked);
  /// Sets the picked object's position.
  void MoveTurret(const glm::vec3& position);
  /// Drops the picked object without storing its place.
  void DeselectTurret();

 protected:
  void OnActivate() override;
  void OnDeactivate() override;
  void OnFrame() override;

 private:
  /// The release: back to `initPos` when another turret or creator is within reach, then
  /// the place is stored (also when it went back).
  void DropTurret(engine::Entity& moved);
};

/// Stores where a dropped object stands: a turret under its slot's position keys, a metal
/// creator under its index's keys; anything else is not stored. Returns whether it stored.
bool StoreDroppedPlace(const engine::Entity& moved);

}  // namespace game
