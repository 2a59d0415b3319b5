#pragma once

#include <cstdint>

namespace game {

// Game-wide bounds. `GameManager` exposes the same values under the same names.

/// The lowest normal stage.
inline constexpr int32_t MIN_STAGE = 1;
/// One past the highest normal stage: the stored stage runs 1..891 and wraps before 892.
inline constexpr int32_t MAX_STAGE = 892;
/// The ceiling of every currency credit.
inline constexpr int32_t MAX_ITEM_COUNT = 1999999999;
/// The number of tutorial steps.
inline constexpr int32_t TOTAL_TUTORIAL_STAGE = 11;

}  // namespace game
