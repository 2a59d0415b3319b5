#pragma once

#include <glm/glm.hpp>

#include "engine/core/object/entity.h"
#include "engine/core/object/ref.h"
#include "engine/core/object/template_ref.h"
#include "game/core/object_pool.h"
#include "game/enemy/enemy.h"
#include "game/enemy/obstacle.h"

namespace game {

/// A boss that walks to the nearest turret like an ordinary enemy, keeps facing it, and
/// instead of striking throws projectiles from a pool of ten.
class Boss5 : public Enemy {
  SCRAPLINE_COMPONENT(Boss5)

 public:
  /// Projectiles made for each Boss5; a throw while all are in flight is skipped.
  static constexpr int OBSTACLE_POOL_SIZE = 10;

  // Editor-set.
  float obstacleSize = 1.0f;               ///< size factor of a projectile (trail width, mass)
  float obstacleSpeed = 8.0f;              ///< world units per second
  engine::Ref<engine::Entity> shootPoint;  ///< where projectiles start; its forward is their way
  engine::TemplateRef obstaclePrefab;      ///< the projectile

  ObjectPool<Obstacle> obstaclePool;

  void DeclareFields(engine::FieldList& f) override;

  /// The ordinary number pools (50 each), then the projectiles.
  void Pool() override;
  /// Throws a projectile at the target it has reached.
  void Attack() override;
  /// Turns toward the target in every call, also once arrived, then walks or attacks.
  void Move(const glm::vec3& position) override;
  /// Sends a free projectile from `shootPoint` along its forward direction.
  void ShootObstacle();

 protected:
  void OnDestroy() override;
};

}  // namespace game
