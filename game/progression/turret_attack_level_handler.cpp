/*
 * Expresses a turret kind's attack level as damage per second, for the info label and for the
 * preview of the next level. Both go through AttackPerSecondAt, which reads the weapons of the
 * kind's template, so no turret needs to be placed.
 */
#include "game/progression/turret_attack_level_handler.h"

#include <limits>

#include "engine/core/object/entity.h"
#include "game/core/format.h"
#include "game/core/numbers.h"
#include "game/progression/level_curve.h"
#include "game/turret/turret_manager.h"
#include "game/turret/turret_weapon.h"

namespace game {

void TurretAttackLevelHandler::DeclareFields(engine::FieldList& f) {
  LevelHandler::DeclareFields(f);
  f.Field("turretNumber", turretNumber);
  f.Field("isLegend", isLegend);
}

float TurretAttackLevelHandler::AttackPerSecond() const {
  return AttackPerSecondAt(Value());
}

float TurretAttackLevelHandler::AttackPerSecondAt(float value) const {
  const TurretManager* turrets = TurretManager::instance.Get();
  const engine::Entity* prefab = turrets ? turrets->TurretPrefab(turretNumber, isLegend) : nullptr;
  if (!prefab) {
    return 0.0f;
  }
  // Truncated before the weapons scale it: a value of 12.9 with multiplier 1.5 and frequency 0.5
  // adds 12 * 1.5 / 0.5 = 36, not 38.7.
  const float attack = static_cast<float>(TruncToInt(value));
  float sum = 0.0f;
  for (const TurretWeapon* weapon : prefab->GetComponentsInSubtree<TurretWeapon>()) {
    sum += attack * weapon->damageMultiplier / weapon->attackFrequency;
  }
  return sum;
}

std::string TurretAttackLevelHandler::NextValueText() const {
  const int32_t level = Level();
  // A level above the maximum also gives no preview, although IsMaxLevel is false there.
  if (level >= maxLevel || level == std::numeric_limits<int32_t>::max()) {
    return {};
  }
  const float next = LevelCurve::Value(level + 1, maxLevel, minValue, maxValue);
  return Format("{0:F1} → {1:F1}", AttackPerSecond(), AttackPerSecondAt(next));
}

void TurretAttackLevelHandler::ShowRow() {
  // The base goes first, so that the rate written below is what stays in the info label.
  LevelHandler::ShowRow();
  if (engine::Text* label = infoText.Get()) {
    label->SetText(Format(infoTextFormat, AttackPerSecond()));
  }
}

}  // namespace game
