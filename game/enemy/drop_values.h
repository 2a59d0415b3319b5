#pragma once

#include <cstdint>

namespace game {

// What an enemy's drops read from the upgrade levels, each 0 while its holder is absent.

/// Percent bonus of the gold-increment attribute.
float GoldIncrementPercent();
/// Percent bonus of the ancient-coin relic.
float AncientCoinPercent();
/// Value of the treasure-chest relic (added to the base gem chance of 20 in 100).
float TreasureChestValue();

/// The lowest worth of one coin before bonuses at a stored normal stage:
/// trunc(10 + 5990 × clamp01(stage ÷ 892)); a coin is drawn from [base, trunc(base × 1.2)).
int32_t CoinBaseValue(int32_t stage);

}  // namespace game
