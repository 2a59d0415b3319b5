/*
 * Heals the turrets around a healing turret at a fixed interval. OnFrame gathers time while a
 * battle runs and the own turret is intact, then calls Heal, which queries the turret layer and
 * raises health through Turret::SetHealth.
 */
#include "game/turret/turret_heal.h"

#include <climits>

#include "engine/core/scene/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "game/core/game_manager.h"
#include "game/turret/turret.h"

namespace game {

void TurretHeal::DeclareFields(engine::FieldList& f) {
  f.Field("healAmount", healAmount);
  f.Field("rangeRadius", rangeRadius);
  f.Field("interval", interval);
  f.Field("particle", particle);
}

void TurretHeal::OnCreate() {
  turret = GetEntity().GetComponent<Turret>();
}

void TurretHeal::OnFrame() {
  const GameManager* manager = GameManager::instance.Get();
  const Turret* own = turret.Get();
  if (manager && manager->IsOnBattle() && own && !own->IsBroke()) {
    if (timer < interval) {
      timer += GetWorld().Time().DeltaTime();
    } else {
      Heal();
      // Subtracting keeps the surplus: 1.02 seconds against an interval of 1 leaves 0.02 for the
      // next round.
      timer -= interval;
    }
  } else if (timer != 0.0f) {
    timer = 0.0f;
  }
}

void TurretHeal::Heal() {
  if (!physics_) {
    physics_ = GetWorld().GetSystem<engine::PhysicsSystem>();
  }
  const GameManager* manager = GameManager::instance.Get();
  if (physics_ && manager) {
    for (engine::Collider* c :
         physics_->QuerySphere(GetTransform().Position(), rangeRadius, manager->turretLayer)) {
      if (Turret* t = c->GetEntity().GetComponentInAncestors<Turret>()) {
        // The 64-bit sum cannot overflow, and SetHealth() then caps it at the maximum. A broken
        // turret gains health but stays broken until UnBroke().
        const int64_t raised = int64_t{t->CurrentHealth()} + healAmount;
        t->SetHealth(static_cast<int32_t>(raised > INT32_MAX ? INT32_MAX : raised));
      }
    }
  }
  if (engine::ParticleEffect* effect = particle.Get()) {
    effect->Play();
  }
}

}  // namespace game
