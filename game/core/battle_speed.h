#pragma once

#include <cstdint>

namespace engine {
class Store;
}

namespace game {

/// The speeds a battle runs at: game time times 1, 2 or 3.
inline constexpr int32_t MIN_BATTLE_SPEED = 1;
inline constexpr int32_t MAX_BATTLE_SPEED = 3;

/// The stored battle speed; 1 when none was chosen. A stored value outside 1..3 (a damaged
/// save) is logged and reads 1.
int32_t StoredBattleSpeed(const engine::Store& store);
/// Keeps the chosen speed (clamped to 1..3).
void StoreBattleSpeed(engine::Store& store, int32_t speed);
/// The speed after `speed` on the speed button: 1, 2, 3, then 1 again.
int32_t NextBattleSpeed(int32_t speed);

}  // namespace game
