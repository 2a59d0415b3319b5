#include "game/progression/turret_attack_level_handler.h"

#include "engine/core/object/entity.h"
#include "game/core/format.h"
#include "game/core/numbers.h"
#include "game/turret/turret_manager.h"
#include "game/turret/turret_weapon.h"

namespace game {

void TurretAttackLevelHandler::DeclareFields(engine::FieldList& f) {
  LevelHandler::DeclareFields(f);
  f.Field("turretNumber", turretNumber);
  f.Field("isLegend", isLegend);
}

float TurretAttackLevelHandler::AttackPerSecond() const {
  const TurretManager* turrets = TurretManager::instance.Get();
  const engine::Entity* prefab = turrets ? turrets->TurretPrefab(turretNumber, isLegend) : nullptr;
  if (!prefab) {
    return 0.0f;
  }
  const float attack = static_cast<float>(TruncToInt(Value()));
  float sum = 0.0f;
  for (const TurretWeapon* weapon : prefab->GetComponentsInSubtree<TurretWeapon>()) {
    sum += attack * weapon->damageMultiplier / weapon->attackFrequency;
  }
  return sum;
}

void TurretAttackLevelHandler::ShowRow() {
  LevelHandler::ShowRow();
  if (engine::Text* label = infoText.Get()) {
    label->SetText(Format(infoTextFormat, AttackPerSecond()));
  }
}

}  // namespace game
