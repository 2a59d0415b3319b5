/*
 * Maps a level to a point on a straight line between two end values. Value and Price both go
 * through Position, so a level outside the curve gives an end value and never extrapolates.
 */
#include "game/progression/level_curve.h"

#include <cmath>

#include "game/core/numbers.h"

namespace game {

float LevelCurve::Position(int32_t level, int32_t maxLevel) {
  const float t = static_cast<float>(level) / static_cast<float>(maxLevel);
  // 0 ÷ 0 is NaN: a curve whose highest level is 0 sits at its end.
  if (std::isnan(t)) {
    return 1.0f;
  }
  if (t < 0.0f) {
    return 0.0f;
  }
  // A positive level over a maxLevel of 0 divides to infinity and also ends here.
  if (t > 1.0f) {
    return 1.0f;
  }
  return t;
}

float LevelCurve::Value(int32_t level, int32_t maxLevel, float minValue, float maxValue) {
  const float t = Position(level, maxLevel);
  const float span = maxValue - minValue;
  const float scaled = span * t;
  return minValue + scaled;
}

int32_t LevelCurve::Price(int32_t level, int32_t maxLevel, int32_t minPrice, int32_t maxPrice) {
  const float t = Position(level, maxLevel);
  const float low = static_cast<float>(minPrice);
  const float span = static_cast<float>(maxPrice) - low;
  const float scaled = span * t;
  // Level 1 of 4 with prices 10 to 100 gives 10 + 90 × 0.25 = 32.5, so the price is 32.
  return TruncToInt(low + scaled);
}

}  // namespace game
