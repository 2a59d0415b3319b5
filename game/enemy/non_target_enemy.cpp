#include "game/enemy/non_target_enemy.h"

#include <vector>

#include "engine/core/scene/world.h"

namespace game {

namespace {
constexpr std::string_view FINISH_TAG = "Finish";
}  // namespace

void NonTargetEnemy::Pool() {
  PoolDamageTexts(DamageTextPoolSize());
}

void NonTargetEnemy::FindTurret() {
  if (finish) {
    return;
  }
  const std::vector<engine::Entity*> found = GetWorld().FindWithTag(FINISH_TAG);
  if (!found.empty()) {
    finish = found.front();
  }
}

void NonTargetEnemy::MoveToTurret() {
  if (engine::Entity* goal = finish.Get()) {
    Move(goal->GetTransform().Position());
  }
}

void NonTargetEnemy::Move(const glm::vec3& position) {
  if (arrived) {
    return;
  }
  TurnToward(position);
  StepForward();
  if (glm::distance(GetTransform().Position(), position) <= ARRIVAL_DISTANCE) {
    arrived = true;
    Stop();
  }
}

void NonTargetEnemy::TakeDamage(int32_t amount, bool isCritical) {
  // Once the battle has put it away its total has been paid; a late effect tick adds nothing.
  if (!GetEntity().IsActive()) {
    return;
  }
  // Doubled in 64 bits: a critical of a huge hit must add to the total, never wrap it down.
  const int64_t applied = isCritical ? int64_t{amount} * 2 : int64_t{amount};
  ShowDamageNumber(isCritical ? criticalDamagePool : damagePool, applied);
  totalDamage += applied;
}

}  // namespace game
