/*
 * Tests the random generator's ranges, spread and repeatability. Integer ranges leave out the
 * upper bound, while float ranges include both ends. Seeds are fixed, so a check that depends on
 * chance gives the same result on each run until the generator itself changes.
 */
#include "engine/platform/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace engine {
namespace {

TEST(RandomTest, IntRangeStaysInHalfOpenRangeAndReachesBothEnds) {
  struct Case {
    int low, high;
  };
  // In {0, 1} the single value 0 is both the lowest and the highest. The widest case has 50
  // values, so 20000 draws give about 400 of each.
  for (const Case c : {Case{0, 1}, Case{0, 2}, Case{-3, 4}, Case{25, 50}, Case{250, 300}}) {
    Random random(7);
    bool sawLow = false, sawTop = false;
    for (int i = 0; i < 20000; ++i) {
      const int v = random.Range(c.low, c.high);
      ASSERT_GE(v, c.low);
      ASSERT_LT(v, c.high);
      sawLow |= v == c.low;
      sawTop |= v == c.high - 1;
    }
    EXPECT_TRUE(sawLow && sawTop) << c.low << ".." << c.high;
  }
}

TEST(RandomTest, IntRangeGivesLowWhenHighIsNotAbove) {
  Random random(1);
  EXPECT_EQ(random.Range(5, 5), 5);
  EXPECT_EQ(random.Range(5, 4), 5);
  EXPECT_EQ(random.Range(-2, -10), -2);
  // Here high - low does not fit in an int, so the order has to be settled before any signed
  // subtraction.
  EXPECT_EQ(random.Range(INT_MAX, INT_MIN), INT_MAX);
}

TEST(RandomTest, IntRangeHandlesTheWidestSpan) {
  Random random(3);
  bool sawNegative = false, sawPositive = false;
  for (int i = 0; i < 1000; ++i) {
    // The span is 2^32 - 1, too large for an int but not for 32 unsigned bits.
    const int v = random.Range(INT_MIN, INT_MAX);
    ASSERT_LT(v, INT_MAX);
    sawNegative |= v < 0;
    sawPositive |= v > 0;
  }
  EXPECT_TRUE(sawNegative && sawPositive);
}

TEST(RandomTest, IntRangeIsRoughlyUniform) {
  Random random(11);
  std::vector<int> counts(10, 0);
  constexpr int DRAWS = 100000;
  for (int i = 0; i < DRAWS; ++i) {
    ++counts[static_cast<size_t>(random.Range(0, 10))];
  }
  for (int count : counts) {
    // Each value is expected 10000 times and must stay between 9000 and 11000, exclusive. The
    // standard deviation is about 95, so the band is wide for a fair generator.
    EXPECT_GT(count, DRAWS / 10 * 9 / 10);
    EXPECT_LT(count, DRAWS / 10 * 11 / 10);
  }
}

TEST(RandomTest, FloatRangeIncludesBothEnds) {
  // Every 24-bit fraction is drawn eventually; with this seed both extremes come up within
  // the first 2^26 draws, which shows 0 and 1 themselves are reachable.
  Random random(1);
  bool sawZero = false, sawOne = false;
  for (int i = 0; i < (1 << 26) && !(sawZero && sawOne); ++i) {
    const float v = random.Value01();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    sawZero |= v == 0.0f;
    sawOne |= v == 1.0f;
  }
  EXPECT_TRUE(sawZero);
  EXPECT_TRUE(sawOne);
}

TEST(RandomTest, FloatRangeStaysWithinEndsInEitherOrder) {
  struct Case {
    float low, high;
  };
  for (const Case c : {Case{2.0f, 3.0f}, Case{0.0f, 0.2f}, Case{3.0f, 2.0f}, Case{-1e30f, 1e30f},
                       Case{0.1f, 0.1f}}) {
    Random random(5);
    // Reversed ends span the same interval for floats, unlike the integer form, which returns low.
    const float lo = std::min(c.low, c.high), hi = std::max(c.low, c.high);
    for (int i = 0; i < 10000; ++i) {
      const float v = random.Range(c.low, c.high);
      ASSERT_GE(v, lo);
      ASSERT_LE(v, hi);
    }
  }
}

TEST(RandomTest, SameSeedGivesSameDrawsOnEveryPlatform) {
  Random a(12345), b(99);
  // Seeding must replace the state left by 99 completely, or the sequences would differ.
  b.Seed(12345);
  for (int i = 0; i < 100; ++i) {
    ASSERT_EQ(a.NextU32(), b.NextU32());
  }

  // Pinned values: a change here changes every seeded replay of the game.
  Random pinned(12345);
  // Braced initialisers are evaluated left to right, so the array holds the draws in order.
  const uint32_t first[3] = {pinned.NextU32(), pinned.NextU32(), pinned.NextU32()};
  Random again(12345);
  // An integer range takes the high half of draw times span: 2314518269 * 1000 >> 32 is 538.
  EXPECT_EQ(again.Range(0, 1000), static_cast<int>((uint64_t{first[0]} * 1000) >> 32));
  EXPECT_EQ(first[0], 2314518269u);
  EXPECT_EQ(first[1], 2498321016u);
  EXPECT_EQ(first[2], 2055377852u);

  Random other(12346);
  EXPECT_NE(other.NextU32(), first[0]);
}

}  // namespace
}  // namespace engine
