/*
 * Computes the turret limit and stores it, where the turret purchase check reads it. Both entry
 * points add a turret count part, the truncated apple value and 1, but one takes the attribute's
 * stored level and the other its handler's curve value. Both read the levels from the store, so a
 * caller must write a new level before calling.
 */
#include "game/progression/max_turret_count.h"

#include <algorithm>
#include <cstdint>

#include "engine/platform/log.h"
#include "engine/store/store.h"
#include "game/core/constant.h"
#include "game/core/numbers.h"
#include "game/progression/attribute_manager.h"
#include "game/progression/relic_manager.h"

namespace game {

namespace {

LevelHandler* AppleLevel() {
  RelicManager* relics = RelicManager::instance.Get();
  LevelHandler* apple = relics ? relics->GetLevel(Relic::MysteriousApple) : nullptr;
  if (!apple) {
    engine::LogWarning("no MysteriousApple relic level; the turret limit is left as it is");
  }
  return apple;
}

void StoreMaxTurretCount(int64_t count) {
  // The parts are added in 64 bits, so an overlarge sum saturates here and does not wrap.
  const int64_t clamped = std::clamp<int64_t>(count, INT32_MIN, INT32_MAX);
  engine::Store::Current().SetInt(Constant::PlayerMaxTurretCountData,
                                  static_cast<int32_t>(clamped));
}

}  // namespace

void UpdatePlayerMaxTurretCount() {
  if (LevelHandler* apple = AppleLevel()) {
    const int32_t attributeLevel =
        engine::Store::Current().GetInt(Constant::AttributeTurretCountData);
    // An attribute level of 3 and an apple value of 2.7 store 3 + 2 + 1 = 6.
    StoreMaxTurretCount(int64_t{attributeLevel} + TruncToInt(apple->Value()) + 1);
  }
}

void UpdatePlayerMaxTurretCountByRelic() {
  AttributeManager* attributes = AttributeManager::instance.Get();
  LevelHandler* count = attributes ? attributes->turretCountLevel.Get() : nullptr;
  if (!count) {
    engine::LogWarning("no turret count attribute; the turret limit is left as it is");
    return;
  }
  if (LevelHandler* apple = AppleLevel()) {
    // Each value is truncated on its own before the sum: 1.6 and 1.6 give 1 + 1 + 1 = 3, not 4.
    StoreMaxTurretCount(int64_t{TruncToInt(count->Value())} + 1 + TruncToInt(apple->Value()));
  }
}

}  // namespace game
