#include "game/enemy/drop_values.h"

#include <algorithm>
#include <cmath>

#include "game/core/limits.h"
#include "game/core/numbers.h"
#include "game/progression/level_handler.h"
#include "game/progression/relic_manager.h"

namespace game {

namespace {

float RelicValue(Relic relic) {
  RelicManager* relics = RelicManager::instance.Get();
  if (!relics) return 0.0f;
  const LevelHandler* handler = relics->GetLevel(relic);
  return handler ? handler->Value() : 0.0f;
}

}  // namespace

float GoldIncrementPercent() {
  return 0.0f;
}

float AncientCoinPercent() { return RelicValue(Relic::AncientCoin); }

float TreasureChestValue() { return RelicValue(Relic::TreasureChest); }

int32_t CoinBaseValue(int32_t stage) {
  const float t = std::clamp(static_cast<float>(stage) / static_cast<float>(MAX_STAGE), 0.0f, 1.0f);
  return TruncToInt(10.0f + 5990.0f * t);
}

}  // namespace game
