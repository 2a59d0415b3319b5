/*
 * Checks how numbers become the text shown to the player. Format fills numbered placeholders,
 * FormatKoreanUnits splits a number into groups of ten thousand, and FormatAmount chooses between
 * plain digits and those groups by a stored setting. The units used by FormatAmount are shared
 * state set through SetAmountUnits, so a test that changes them has to put them back.
 */
#include "game/core/format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/log.h"
#include "game/core/amount_text.h"
#include "game/core/own_keys.h"
#include "store_fixture.h"

namespace game {
namespace {

// The unit words the game's scenes give.
const std::vector<std::string> UNITS{"", "만", "억", "조", "경"};

TEST(FormatTest, PlaceholdersAndSpecifiers) {
  struct Case {
    std::string got;
    const char* expected;
  };
  // D gives a least number of digits and never cuts: 5 becomes "05" but 123 stays "123". F rounds
  // the shortest decimal form of the float, and a result that rounds to zero loses its minus sign.
  // In {0,4} the width pads on the left, a negative width on the right, and doubled braces print
  // one brace.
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
  for (const Case& c : cases) {
    EXPECT_EQ(c.got, c.expected);
  }
}

// A bad index, name or missing brace leaves the text untouched instead of failing, so a faulty
// template stays visible on screen.
TEST(FormatTest, BrokenPlaceholdersStayAsWritten) {
  EXPECT_EQ(Format("a {1} b", 5), "a {1} b");
  EXPECT_EQ(Format("a {x} b", 5), "a {x} b");
  EXPECT_EQ(Format("open {0", 5), "open {0");
  EXPECT_EQ(Format("stray } brace", 5), "stray } brace");
  // A specifier that does not fit its argument gives the plain form.
  EXPECT_EQ(Format("{0:D2}", 1.5f), "1.5");
  EXPECT_EQ(Format("{0:Q}", 4), "4");
  EXPECT_EQ(Format("{0:D2}", "text"), "text");
}

TEST(FormatTest, KoreanUnitsShowTheTwoLargestNonZeroGroups) {
  // 123456789 splits into 1, 2345 and 6789; the two highest groups are shown and 6789 is dropped
  // without rounding. Zero groups are skipped, so 100000001 shows its 1 right after the highest
  // group. The smallest int64_t has no positive counterpart in that type, so its sign needs care.
  const struct {
    int64_t value;
    const char* text;
  } cases[] = {
      {0, "0"},
      {9999, "9999"},
      {10000, "1만"},
      {12345, "1만 2345"},
      {100000000, "1억"},
      {100000001, "1억 1"},
      {123456789, "1억 2345만"},
      {1999999999, "19억 9999만"},
      {-123456789, "-1억 2345만"},
      {-9999, "-9999"},
      {1000000000000, "1조"},
      {std::numeric_limits<int64_t>::max(), "922경 3372조"},
      {std::numeric_limits<int64_t>::min(), "-922경 3372조"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatKoreanUnits(c.value, UNITS), c.text) << c.value;
  }
  // The last unit keeps what is left; without units the digits are plain.
  EXPECT_EQ(FormatKoreanUnits(1000000000000, {"", "만", "억"}), "10000억");
  EXPECT_EQ(FormatKoreanUnits(123456789, {""}), "123456789");
}

using AmountTextTest = StoreTest;

TEST_F(AmountTextTest, PlainDigitsUnlessThePlayerAskedForUnits) {
  SetAmountUnits(UNITS);
  EXPECT_EQ(FormatAmount(1999999999), "1999999999");
  EXPECT_FALSE(Store().HasKey(OwnKey::ShortNumberData)) << "reading stores nothing";
  SetUsesKoreanUnits(true);
  EXPECT_EQ(FormatAmount(1999999999), "19억 9999만");
  SetUsesKoreanUnits(false);
  EXPECT_EQ(Store().GetInt(OwnKey::ShortNumberData), 0);
  EXPECT_EQ(FormatAmount(123456789), "123456789");
  Store().SetInt(OwnKey::ShortNumberData, 7);  // only 1 means on
  EXPECT_EQ(FormatAmount(10000), "10000");
}

TEST_F(AmountTextTest, WithoutUnitsFromTheSceneDataAmountsStayPlainAndTheLackIsLogged) {
  std::vector<std::string> lines;
  // The sink holds a reference to lines and must be replaced before lines goes out of scope.
  engine::SetLogSink(
      [&lines](engine::LogLevel, std::string_view text) { lines.emplace_back(text); });
  SetAmountUnits({});
  SetUsesKoreanUnits(true);
  EXPECT_EQ(FormatAmount(1999999999), "1999999999");
  EXPECT_EQ(FormatAmount(123456789), "123456789");
  engine::SetLogSink({});
  // Two amounts were formatted but one line was logged: the lack is reported once, not per call.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("amountUnits"), std::string::npos) << lines[0];
  // Puts the shared units back for tests that run later in this process.
  SetAmountUnits(UNITS);
}

}  // namespace
}  // namespace game
