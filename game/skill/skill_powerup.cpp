/*
 * Powers up the turrets in range when the skill is activated and powers the same ones down after a
 * delay. Activate reaches Powerup, which collects the turrets it found, and schedules Powerdown,
 * which walks that list instead of searching again. The aura's active state links the two to
 * IsEffectOver: once the aura is off, the skill counts as finished.
 */
#include "game/skill/skill_powerup.h"

#include <string>

#include "engine/physics/collider.h"
#include "engine/platform/log.h"
#include "game/core/game_manager.h"
#include "game/turret/turret.h"

namespace game {

void SkillPowerup::DeclareFields(engine::FieldList& f) {
  Skill::DeclareFields(f);
  f.Field("rangeRadius", rangeRadius);
  f.Field("powerup", powerup);
}

void SkillPowerup::UpdateValue() {
  powerupDuration = LevelValue(SkillType::Powerup);
}

void SkillPowerup::Activate() {
  Skill::Activate();
  Powerup();
  CallLater(&SkillPowerup::Powerdown, powerupDuration);
}

void SkillPowerup::Powerup() {
  MoveToGround();
  if (engine::Entity* aura = powerup.Get()) {
    aura->SetActive(true);
  }
  // Without a game manager there is no turret layer to search, so the aura shows but no turret is
  // powered up.
  const GameManager* manager = GameManager::instance.Get();
  if (!manager) {
    return;
  }
  for (engine::Collider* collider :
       Overlap(static_cast<float>(rangeRadius), manager->turretLayer)) {
    if (Turret* turret = collider->GetEntity().GetComponent<Turret>()) {
      turret->PowerupWeapons();
      powerupTurrets.emplace_back(turret);
    }
  }
  engine::LogInfo("skill: power-up reached " + std::to_string(powerupTurrets.size()) + " turrets");
}

void SkillPowerup::Powerdown() {
  for (const engine::Ref<Turret>& ref : powerupTurrets) {
    // A ref can have gone empty since the power-up; such a turret is skipped.
    if (Turret* turret = ref.Get()) {
      turret->PowerdownWeapons();
    }
  }
  if (engine::Entity* aura = powerup.Get()) {
    aura->SetActive(false);
  }
}

bool SkillPowerup::IsEffectOver() const {
  const engine::Entity* aura = powerup.Get();
  return !aura || !aura->IsSwitchedOn();
}

}  // namespace game
