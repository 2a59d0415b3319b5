/*
 * Turns a relic value into progress units per metal and halves or doubles that count for
 * speed-ups, passing results through one floor so they can serve as a divisor.
 */
#include "game/metal/amount_per_metal.h"

#include <string>

#include "engine/platform/log.h"
#include "game/core/numbers.h"

namespace game {

namespace {

int32_t AtLeastOne(int32_t amount) {
  if (amount >= 1) {
    return amount;
  }
  engine::LogWarning("amount per metal " + std::to_string(amount) +
                     " is below 1 (a VersatileKey value of 100 or more?); using 1");
  return 1;
}

}  // namespace

int32_t ComputeAmountPerMetal(float versatileKey, bool speedUp) {
  const float share = versatileKey / -100.0f + 1.0f;
  // A key of 25 gives 0.75 × 400 = 300 units, or 150 when sped up.
  int32_t amount = AtLeastOne(TruncToInt(share * static_cast<float>(INIT_AMOUNT_PER_METAL)));
  if (speedUp) {
    amount = HalveAmountPerMetal(amount);
  }
  return amount;
}

int32_t HalveAmountPerMetal(int32_t amount) {
  if (amount == 0) {
    return 0;
  }
  // An odd amount loses a unit for good: 301 halves to 150, which doubles to 300.
  return AtLeastOne(TruncToInt(static_cast<float>(amount) * 0.5f));
}

int32_t DoubleAmountPerMetal(int32_t amount) {
  if (amount == 0) {
    return 0;
  }
  return AtLeastOne(TruncToInt(static_cast<float>(amount) * 2.0f));
}

}  // namespace game
