#pragma once

#include <glm/glm.hpp>

#include "game/enemy/enemy.h"

namespace game {

/// A boss that never moves: it faces a random turret and, every 2 to 3 seconds, damages
/// every unbroken turret at once, whichever it faces.
class Boss3 : public Enemy {
  SCRAPLINE_COMPONENT(Boss3)

 public:
  /// The range the wait before each area attack is drawn from, in seconds.
  static constexpr float MIN_WAIT = 2.0f;
  static constexpr float MAX_WAIT = 3.0f;

  float wait = 0.0f;   ///< seconds to wait before the next area attack
  float timer = 0.0f;  ///< seconds waited so far

  void Pool() override;
  int DamageTextPoolSize() const override { return BOSS_DAMAGE_TEXT_POOL_SIZE; }
  /// A random turret to face, broken ones included, with a new wait; with no turret at all it
  /// keeps no target and waits.
  void FindTurret() override;
  void MoveToTurret() override;
  /// The area attack: every unbroken turret takes `damage`.
  void Attack() override;
  /// Turns only; when the wait is over, attacks and lets go of the target.
  void Move(const glm::vec3& position) override;
};

}  // namespace game
