#include "game/core/format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace game {
namespace {

TEST(FormatTest, PlaceholdersAndSpecs) {
  struct Case {
    std::string got;
    const char* expected;
  };
  const Case cases[] = {
      {Format("STAGE {0}-{1}", 50, 6), "STAGE 50-6"},
      {Format("{1}/{0}", 3, 7), "7/3"},
      {Format("{0}{0}", 1), "11"},
      {Format("{0:D2}:{1:D2}", 5, 123), "05:123"},
      {Format("{0:D3}", -7), "-007"},
      {Format("{0:D2}", std::numeric_limits<int64_t>::min()), "-9223372036854775808"},
      {Format("{0:F1}", 1.25f), "1.3"},  // exact half rounds away from zero
      {Format("{0:F1}", -1.25f), "-1.3"},
      {Format("{0:F1}", 0.45f), "0.5"},  // 0.449999988 read as 0.45
      {Format("{0:F1}", 12.96f), "13.0"},
      {Format("{0:F1}", 99.96f), "100.0"},
      {Format("{0:F1}", 0.04f), "0.0"},
      {Format("{0:F1}", -0.04f), "0.0"},
      {Format("{0:F0}", 2.5f), "3"},
      {Format("{0:F}", 3.14159f), "3.14"},
      {Format("{0:F2}", 7), "7.00"},
      {Format("{0}", 12.9f), "12.9"},
      {Format("{0}", 0.1f + 0.2f), "0.3"},
      {Format("{0}", 1.5e10f), "15000000000"},
      {Format("{0}", 0.0001f), "0.0001"},
      {Format("{0}", -0.0f), "0"},
      {Format("{0}", 2.0), "2"},
      {Format("{0}x", std::numeric_limits<float>::infinity()), "Infinityx"},
      {Format("{0} {1}", "LV.", std::string("MAX")), "LV. MAX"},
      {Format("{0,4}|{1,-3}|", 7, 8), "   7|8  |"},
      {Format("{{{0}}}", 5), "{5}"},
      {Format("no placeholders"), "no placeholders"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(FormatTest, BrokenPlaceholdersStayAsWritten) {
  EXPECT_EQ(Format("a {1} b", 5), "a {1} b");
  EXPECT_EQ(Format("a {x} b", 5), "a {x} b");
  EXPECT_EQ(Format("open {0", 5), "open {0");
  EXPECT_EQ(Format("stray } brace", 5), "stray } brace");
  // A spec that does not fit its argument gives the plain form.
  EXPECT_EQ(Format("{0:D2}", 1.5f), "1.5");
  EXPECT_EQ(Format("{0:Q}", 4), "4");
  EXPECT_EQ(Format("{0:D2}", "text"), "text");
}

}  // namespace
}  // namespace game
