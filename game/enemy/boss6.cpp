/*
 * The two overrides replace the choice of target and the filling of the number pools, while the
 * inherited frame loop still does the walking and the attacking.
 */
#include "game/enemy/boss6.h"

#include <vector>

#include "engine/core/scene/world.h"
#include "game/turret/turret.h"

namespace game {

void Boss6::Pool() {
  PoolDamageTexts(DamageTextPoolSize());
}

void Boss6::FindTurret() {
  if (targetTurret) {
    return;
  }
  const std::vector<Turret*> candidates = UnbrokenTurrets();
  if (!candidates.empty()) {
    // The upper bound is exclusive, so three candidates give an index of 0 to 2.
    const int pick = GetWorld().Random().Range(0, static_cast<int>(candidates.size()));
    targetTurret = candidates[static_cast<size_t>(pick)];
    arrived = false;
  }
  if (isMoving) {
    Stop();
  }
}

}  // namespace game
