/*
 * Adds up the percent bonuses that turrets apply to their stats, taking one part from an attribute
 * level and one from a relic.
 */
#include "game/turret/turret_bonuses.h"

#include "engine/core/object/ref.h"
#include "game/progression/attribute_manager.h"
#include "game/progression/level_handler.h"
#include "game/progression/relic_manager.h"

namespace game {

namespace {

// The pointer to member chooses the level, so all four callers share the same null checks. Without
// a handler, a relic value of 20 gives a bonus of 20.
float AttributeValue(engine::Ref<LevelHandler> AttributeManager::*level) {
  const AttributeManager* attributes = AttributeManager::instance.Get();
  if (!attributes) {
    return 0.0f;
  }
  const LevelHandler* handler = (attributes->*level).Get();
  return handler ? handler->Value() : 0.0f;
}

}  // namespace

float AttackBonusPercent() {
  return AttributeValue(&AttributeManager::turretAttackLevel) + RelicValue(Relic::GiantHammer);
}

float RangeBonusPercent() {
  return AttributeValue(&AttributeManager::turretRangeLevel) + RelicValue(Relic::DragonEye);
}

float HealthBonusPercent() {
  return AttributeValue(&AttributeManager::turretHealthLevel) + RelicValue(Relic::LegendaryPotion);
}

float CriticalAttributeValue() {
  return AttributeValue(&AttributeManager::turretCriticalLevel);
}

}  // namespace game
