/*
 * Checks the arithmetic that turns a level into a value or a price, and the float-to-integer
 * conversion tested beside it. Results are compared exactly, because single-precision rounding and
 * truncation are part of the expected behaviour.
 */
#include "game/progression/level_curve.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "game/core/numbers.h"

namespace game {
namespace {

// Level 5 of 10 lies halfway, so 5 + 20 × 0.5 = 15; levels outside the range get the nearer end.
TEST(LevelCurveTest, ValueRunsStraightAndStaysAtItsEnds) {
  EXPECT_EQ(LevelCurve::Value(0, 10, 5.0f, 25.0f), 5.0f);
  EXPECT_EQ(LevelCurve::Value(5, 10, 5.0f, 25.0f), 15.0f);
  EXPECT_EQ(LevelCurve::Value(10, 10, 5.0f, 25.0f), 25.0f);
  EXPECT_EQ(LevelCurve::Value(11, 10, 5.0f, 25.0f), 25.0f);
  EXPECT_EQ(LevelCurve::Value(-3, 10, 5.0f, 25.0f), 5.0f);
  // Single precision: 1 ÷ 3 rounds in floats before the product.
  const float t = 1.0f / 3.0f;
  // Spelled out in the same order of float operations, since the comparison allows no rounding
  // difference.
  EXPECT_EQ(LevelCurve::Value(1, 3, 0.1f, 0.7f), 0.1f + (0.7f - 0.1f) * t);
  // A falling curve works the same way.
  EXPECT_EQ(LevelCurve::Value(5, 10, 10.0f, 0.0f), 5.0f);
}

TEST(LevelCurveTest, PriceTruncatesTowardZero) {
  struct Case {
    int32_t level, maxLevel, minPrice, maxPrice, expected;
  };
  // In the last row the maximum becomes 2^31 as a float, one more than an integer holds, so the
  // conversion has to saturate.
  const Case cases[] = {
      {0, 100, 100, 10000, 100},
      {100, 100, 100, 10000, 10000},
      {150, 100, 100, 10000, 10000},
      {1, 3, 0, 100, 33},                    // 33.33 truncated
      {2, 3, 0, 100, 66},                    // 66.67 truncated, not rounded
      {1, 3, 0, -100, -33},                  // toward zero also below zero
      {1, 2, 16777217, 16777219, 16777218},  // floats lose the lowest bit above 2^24
      {0, 10, 16777217, 16777217, 16777216},
      {1, 1, 0, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max()},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LevelCurve::Price(c.level, c.maxLevel, c.minPrice, c.maxPrice), c.expected)
        << c.level << "/" << c.maxLevel << " " << c.minPrice << ".." << c.maxPrice;
  }
}

TEST(LevelCurveTest, ZeroMaxLevelSitsAtTheEnd) {
  // Dividing by a maximum of zero would give no usable share, so the upper end is returned
  // whatever the level is.
  EXPECT_EQ(LevelCurve::Value(0, 0, 1.0f, 2.0f), 2.0f);
  EXPECT_EQ(LevelCurve::Price(0, 0, 10, 20), 20);
  EXPECT_EQ(LevelCurve::Price(3, 0, 10, 20), 20);
}

TEST(LevelCurveTest, TruncationSaturatesAndIgnoresNaN) {
  EXPECT_EQ(TruncToInt(12.9f), 12);
  EXPECT_EQ(TruncToInt(-12.9f), -12);
  // Converting an out-of-range float or NaN with a plain cast is undefined in C++, hence the
  // limits and the 0.
  EXPECT_EQ(TruncToInt(3e9f), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(TruncToInt(-3e9f), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(TruncToInt(std::numeric_limits<float>::quiet_NaN()), 0);
}

}  // namespace
}  // namespace game
