#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/object/entity.h"
#include "engine/core/object/ref.h"
#include "game/enemy/enemy.h"

namespace game {

/// The runner of the time battle. It ignores turrets, waits until an object tagged "Finish"
/// exists, then runs straight to it and stands there. It cannot be killed: every hit only
/// adds to `totalDamage`, which the time battle turns into coins and a record. Ice slows it,
/// the pull moves it, and it never attacks.
class NonTargetEnemy : public Enemy {
  SCRAPLINE_COMPONENT(NonTargetEnemy)

 public:
  /// Number copies made in each damage-number pool: the runner is hit far more often than a
  /// normal enemy lives to be.
  static constexpr int RUNNER_DAMAGE_TEXT_POOL_SIZE = 100;
  /// Arrival: the distance to the finish at most this.
  static constexpr float ARRIVAL_DISTANCE = 0.1f;

  // Runtime state.
  /// Every damage applied since creation, criticals doubled; 64-bit so no run overflows it.
  int64_t totalDamage = 0;
  /// The finish object, found by its tag; none until it exists (or after it was destroyed).
  engine::Ref<engine::Entity> finish;

  int64_t TotalDamage() const { return totalDamage; }

  void Pool() override;
  int DamageTextPoolSize() const override { return RUNNER_DAMAGE_TEXT_POOL_SIZE; }
  /// While there is no finish: takes the first active object tagged "Finish".
  void FindTurret() override;
  /// With a finish: runs toward it.
  void MoveToTurret() override;
  /// Turns and steps toward `position` until within `ARRIVAL_DISTANCE`; then stands.
  void Move(const glm::vec3& position) override;
  /// Adds the applied damage (twice `damage` for a critical) to `totalDamage` and shows it;
  /// health never falls.
  void TakeDamage(int32_t damage, bool isCritical) override;
};

}  // namespace game
