#pragma once

#include <glm/glm.hpp>

#include "engine/core/object/ref.h"
#include "game/enemy/enemy.h"

namespace game {

/// A boss that never stays: it walks to a random turret, hits it once and walks on to another
/// one, never the one it hit last. When only that turret is left it stays there and hits it
/// at once and then every second.
class Boss2 : public Enemy {
  SCRAPLINE_COMPONENT(Boss2)

 public:
  /// Squared distance at which it has reached its target (instead of `accuracy`).
  static constexpr float ARRIVAL_DISTANCE = 0.1f;
  /// Seconds between two hits on the last turret (instead of `attackFrequency`).
  static constexpr float LAST_TURRET_PERIOD = 1.0f;

  engine::Ref<Turret> prevTurret;  ///< the turret it hit last
  bool isLastTurret = false;       ///< only `prevTurret` was left; stays true once set

  void Pool() override;
  int DamageTextPoolSize() const override { return BOSS_DAMAGE_TEXT_POOL_SIZE; }
  /// A random unbroken turret other than the last hit; that one only when nothing else is
  /// left; no target at all when every turret is broken.
  void FindTurret() override;
  /// Moves to the target; a broken target is not dropped here.
  void MoveToTurret() override;
  void Move(const glm::vec3& position) override;
};

}  // namespace game
