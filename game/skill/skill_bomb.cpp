/*
 * Deals one burst of damage around the landing point and keeps the object until the explosion has
 * played. The damage is fixed by UpdateValue when the copy is made, so a level change during the
 * fall doesn't alter it.
 */
#include "game/skill/skill_bomb.h"

#include <string>

#include "engine/core/object/entity.h"
#include "engine/physics/collider.h"
#include "engine/platform/log.h"
#include "game/core/game_manager.h"
#include "game/core/numbers.h"
#include "game/enemy/enemy.h"

namespace game {

void SkillBomb::DeclareFields(engine::FieldList& f) {
  Skill::DeclareFields(f);
  f.Field("explosionRadius", explosionRadius);
  f.Field("explosion", explosion);
}

void SkillBomb::UpdateValue() {
  // The fraction is dropped, not rounded: a Value of 12.9 gives 12 damage.
  damage = TruncToInt(LevelValue(SkillType::Bomb));
}

void SkillBomb::Activate() {
  Skill::Activate();
  MoveToGround();
  if (engine::ParticleEffect* effect = explosion.Get()) {
    effect->GetEntity().SetActive(true);
  }
  Explode();
}

void SkillBomb::Explode() {
  const GameManager* manager = GameManager::instance.Get();
  if (!manager) {
    return;
  }
  int hits = 0;
  for (engine::Collider* collider : Overlap(explosionRadius, manager->enemyLayer)) {
    // Colliders whose own object has no Enemy are passed over and not counted.
    if (Enemy* enemy = collider->GetEntity().GetComponent<Enemy>()) {
      enemy->TakeDamage(damage, false);
      ++hits;
    }
  }
  engine::LogInfo("skill: bomb of " + std::to_string(damage) + " hit " + std::to_string(hits) +
                  " enemies");
}

bool SkillBomb::IsEffectOver() const {
  const engine::ParticleEffect* effect = explosion.Get();
  // With no explosion set the effect counts as over, and the next OnFrame removes the bomb.
  return !effect || effect->IsStopped();
}

}  // namespace game
