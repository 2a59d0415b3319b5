/*
 * Checks the rotation helpers, which take angles in degrees and treat +Z as forward, by round
 * trips and angle comparisons within a tolerance.
 */
#include <gtest/gtest.h>

#include "engine/core/object/rotation.h"

namespace {

TEST(Rotation, EulerRoundTripAndLookRotation) {
  const glm::vec3 angles{30, 120, 10};
  const glm::vec3 back = engine::ToEulerDegrees(engine::EulerDegrees(angles));
  EXPECT_NEAR(back.x, 30, 1e-3);
  EXPECT_NEAR(back.y, 120, 1e-3);
  EXPECT_NEAR(back.z, 10, 1e-3);

  const glm::vec3 dir = glm::normalize(glm::vec3(1, 0, 1));
  const glm::vec3 fwd = engine::LookRotation(dir) * glm::vec3(0, 0, 1);
  EXPECT_NEAR(glm::length(fwd - dir), 0, 1e-5);
  // A zero vector has no direction, so the result is the identity rotation (w is 1).
  EXPECT_EQ(engine::LookRotation(glm::vec3(0)), glm::quat(1, 0, 0, 0));
}

TEST(Rotation, RotateTowardsStepsByAtMostTheLimit) {
  const glm::quat from = engine::EulerDegrees({0, 0, 0});
  const glm::quat to = engine::EulerDegrees({0, 90, 0});
  EXPECT_NEAR(engine::AngleBetween(from, engine::RotateTowards(from, to, 30)), 30, 1e-2);
  // The two are only 90 degrees apart, so a limit of 200 ends exactly at the target instead of
  // overshooting.
  EXPECT_NEAR(engine::AngleBetween(to, engine::RotateTowards(from, to, 200)), 0, 1e-2);
}

}  // namespace
