/*
 * Heals the turrets around the landing point once, then keeps the object until its particles have
 * stopped. The skill level sets the reach and not the amount, which depends on each turret's own
 * maximum.
 */
#include "game/skill/skill_heal.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/core/object/entity.h"
#include "engine/physics/collider.h"
#include "engine/platform/log.h"
#include "game/core/game_manager.h"
#include "game/turret/turret.h"

namespace game {

void SkillHeal::DeclareFields(engine::FieldList& f) {
  Skill::DeclareFields(f);
  f.Field("instantHeal", instantHeal);
}

void SkillHeal::UpdateValue() {
  // A Value of 35 gives a radius of 3.5; a missing level gives 0.
  rangeRadius = LevelValue(SkillType::Heal) / 10.0f;
}

void SkillHeal::Activate() {
  Skill::Activate();
  MoveToGround();
  if (engine::ParticleEffect* effect = instantHeal.Get()) {
    effect->GetEntity().SetActive(true);
  }
  Heal();
}

void SkillHeal::Heal() {
  const GameManager* manager = GameManager::instance.Get();
  if (!manager) {
    return;
  }
  int healed = 0;
  for (engine::Collider* collider : Overlap(rangeRadius, manager->turretLayer)) {
    if (Turret* turret = collider->GetEntity().GetComponent<Turret>()) {
      // Half of the maximum the turret's health is capped at (integer halving); the sum is
      // made in 64 bits, since the cap follows anyway.
      const int64_t hp = int64_t{turret->CurrentHealth()} + turret->MaxHealth() / 2;
      // Limiting to INT32_MAX comes before the cast, so a large sum can't turn negative.
      turret->SetHealth(static_cast<int32_t>(std::min<int64_t>(hp, INT32_MAX)));
      ++healed;
    }
  }
  engine::LogInfo("skill: heal reached " + std::to_string(healed) + " turrets");
}

bool SkillHeal::IsEffectOver() const {
  const engine::ParticleEffect* effect = instantHeal.Get();
  // An unset effect counts as finished, so the skill goes on the next frame.
  return !effect || effect->IsStopped();
}

}  // namespace game
