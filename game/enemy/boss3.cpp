#include "game/enemy/boss3.h"

#include <vector>

#include "engine/core/scene/world.h"
#include "game/turret/turret.h"

namespace game {

void Boss3::Pool() {
  PoolDamageTexts(DamageTextPoolSize());
}

void Boss3::FindTurret() {
  if (targetTurret) {
    return;
  }
  std::vector<Turret*> turrets;
  for (engine::Entity* e : GetWorld().FindWithTag("Player")) {
    if (Turret* turret = e->GetComponent<Turret>()) {
      turrets.push_back(turret);
    }
  }
  // No turret on the field: nothing to face, and no index to draw from an empty range.
  if (!turrets.empty()) {
    engine::Random& random = GetWorld().Random();
    targetTurret = turrets[static_cast<size_t>(random.Range(0, static_cast<int>(turrets.size())))];
    wait = random.Range(MIN_WAIT, MAX_WAIT);
    timer = 0.0f;
  }
  if (isMoving) {
    Stop();
  }
}

void Boss3::MoveToTurret() {
  if (Turret* target = targetTurret.Get()) {
    Move(target->GetTransform().Position());
  }
}

void Boss3::Move(const glm::vec3&) {
  const Turret* target = targetTurret.Get();
  if (!target) {
    return;
  }
  // Faces the target's position scaled by five from the world origin.
  TurnToward(target->GetTransform().Position() * 5.0f);
  if (timer < wait) {
    timer += GetWorld().Time().DeltaTime();
    return;
  }
  Attack();
  targetTurret.Reset();
}

void Boss3::Attack() {
  for (Turret* turret : UnbrokenTurrets()) {
    turret->TakeDamage(damage);
  }
}

}  // namespace game
