/*
 * Turns upgrade levels and the stored stage into the numbers Enemy::SetItems uses to work out a
 * life's drops.
 */
#include "game/enemy/drop_values.h"

#include <algorithm>

#include "game/core/limits.h"
#include "game/core/numbers.h"
#include "game/progression/attribute_manager.h"
#include "game/progression/level_handler.h"
#include "game/progression/relic_manager.h"

namespace game {

float GoldIncrementPercent() {
  const AttributeManager* attributes = AttributeManager::instance.Get();
  const LevelHandler* level = attributes ? attributes->goldIncrementLevel.Get() : nullptr;
  return level ? level->Value() : 0.0f;
}

float AncientCoinPercent() {
  return RelicValue(Relic::AncientCoin);
}

float TreasureChestValue() {
  return RelicValue(Relic::TreasureChest);
}

int32_t CoinBaseValue(int32_t stage) {
  // Stage 446 of 892 gives t = 0.5 and a base of 3005; the clamp holds later stages at 6000 and
  // negative ones at 10.
  const float t = std::clamp(static_cast<float>(stage) / static_cast<float>(MAX_STAGE), 0.0f, 1.0f);
  return TruncToInt(10.0f + 5990.0f * t);
}

}  // namespace game
