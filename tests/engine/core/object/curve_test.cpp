/*
 * Checks that a curve interpolates between its keys, holds its end values outside them and copes
 * with a NaN time.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/object/curve.h"

namespace {

TEST(Curve, HoldsItsEndValuesOutsideTheKeysAndReadsNotANumberAsTheStart) {
  const engine::Curve line = engine::Curve::Linear(1.0f, 10.0f, 3.0f, 30.0f);
  struct Case {
    float time, value;
  };
  // Time 2 is halfway between the keys (1, 10) and (3, 30), hence 20.
  for (const Case& c : {Case{-5.0f, 10.0f}, Case{1.0f, 10.0f}, Case{2.0f, 20.0f}, Case{3.0f, 30.0f},
                        Case{9.0f, 30.0f}, Case{std::numeric_limits<float>::quiet_NaN(), 10.0f}}) {
    EXPECT_NEAR(line.Evaluate(c.time), c.value, 1e-4f) << c.time;
  }
  // A curve without keys evaluates to 0.
  EXPECT_EQ(engine::Curve().Evaluate(1.0f), 0.0f);
}

}  // namespace
