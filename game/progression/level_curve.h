#pragma once

#include <cstdint>

namespace game {

/// The straight-line curves of an upgrade, in 32-bit floats.
struct LevelCurve {
  /// Position of `level` on the curve: level ÷ maxLevel clamped to 0..1. With `maxLevel` 0 the
  /// curve is a single point reached at once, so the position is 1.
  static float Position(int32_t level, int32_t maxLevel);

  /// minValue + (maxValue − minValue) × position.
  static float Value(int32_t level, int32_t maxLevel, float minValue, float maxValue);

  /// minPrice + (maxPrice − minPrice) × position in floats, truncated toward zero (saturating
  /// at the 32-bit range). Prices above 2^24 lose their lowest bits.
  static int32_t Price(int32_t level, int32_t maxLevel, int32_t minPrice, int32_t maxPrice);
};

}  // namespace game
