#pragma once

#include <glm/glm.hpp>

#include "game/enemy/enemy.h"

namespace game {

/// An ordinary enemy that also jumps every 2 seconds while it walks or attacks (not while it
/// is pulled, dead or without an unbroken target). The jump needs a rigid body that is not
/// kinematic.
class Boss4 : public Enemy {
  SCRAPLINE_COMPONENT(Boss4)

 public:
  /// The upward force of one jump, applied for one physics step.
  static constexpr float JUMP_FORCE = 400.0f;

  float jumpCoolTime = 2.0f;  ///< seconds between jumps
  float timer = 0.0f;         ///< seconds since the last jump

  void Pool() override;
  int DamageTextPoolSize() const override { return BOSS_DAMAGE_TEXT_POOL_SIZE; }
  /// The ordinary move, then the jump step.
  void Move(const glm::vec3& position) override;
};

}  // namespace game
