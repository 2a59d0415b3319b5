/*
 * Keeps the chosen battle speed under one integer store key; writes are clamped, yet reads check
 * the range again because the stored value may be damaged.
 */
#include "game/core/battle_speed.h"

#include <algorithm>
#include <string>

#include "engine/platform/log.h"
#include "engine/store/store.h"
#include "game/core/own_keys.h"

namespace game {

int32_t StoredBattleSpeed(const engine::Store& store) {
  if (!store.HasKey(OwnKey::BattleSpeedData)) {
    return MIN_BATTLE_SPEED;
  }
  const int32_t speed = store.GetInt(OwnKey::BattleSpeedData);
  if (speed < MIN_BATTLE_SPEED || speed > MAX_BATTLE_SPEED) {
    engine::LogWarning("stored battle speed " + std::to_string(speed) +
                       " is not 1 to 3; the battle runs at 1");
    return MIN_BATTLE_SPEED;
  }
  return speed;
}

void StoreBattleSpeed(engine::Store& store, int32_t speed) {
  store.SetInt(OwnKey::BattleSpeedData, std::clamp(speed, MIN_BATTLE_SPEED, MAX_BATTLE_SPEED));
}

int32_t NextBattleSpeed(int32_t speed) {
  // Tests the range before adding, so 2 gives 3, while 3, 0 and 7 all give 1.
  return speed >= MAX_BATTLE_SPEED || speed < MIN_BATTLE_SPEED ? MIN_BATTLE_SPEED : speed + 1;
}

}  // namespace game
