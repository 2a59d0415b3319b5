#pragma once

#include <cstdint>

namespace game {

/// Units of progress per metal before relics and speed-ups.
inline constexpr int32_t INIT_AMOUNT_PER_METAL = 400;

// Units of progress per metal. Every result stays at least 1: a smaller one would make
// main-screen production pay on every step and metal-screen production never pay. When that
// floor acts it is logged.

/// trunc((versatileKey ÷ −100 + 1) × 400) in 32-bit floats, halved when `speedUp`.
int32_t ComputeAmountPerMetal(float versatileKey, bool speedUp);
/// trunc(amount × 0.5). An amount of 0 (not computed yet) stays 0.
int32_t HalveAmountPerMetal(int32_t amount);
/// trunc(amount × 2), saturating at the 32-bit range. An amount of 0 stays 0.
int32_t DoubleAmountPerMetal(int32_t amount);

}  // namespace game
