/*
 * Checks the progress line's wording and its estimate, made from the battles done so far.
 */
#include "app/simulate/simulation_report.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgressText, BattlesDoneAndTheTimeLeftAtThePaceSoFar) {
  EXPECT_EQ(app::ProgressText(0, 60, 0.0), "0 of 60 battles done");
  EXPECT_EQ(app::ProgressText(15, 60, 10.0), "15 of 60 battles done, about 30 s left");
  EXPECT_EQ(app::ProgressText(10, 60, 15.0), "10 of 60 battles done, about 1 min 15 s left");
  // The 499 battles left at 10 s each take 4990 s, shown in hours and minutes.
  EXPECT_EQ(app::ProgressText(1, 500, 10.0), "1 of 500 battles done, about 1 h 23 min left");
  EXPECT_EQ(app::ProgressText(60, 60, 10.0), "60 of 60 battles done");
}

}  // namespace
