/*
 * Tests calendar arithmetic, text conversion and the two clocks. The helper lets tests write
 * moments as text, and results are mostly compared as text or as seconds between moments. A moment
 * holds microseconds but its text only whole seconds, and several expected values rest on that
 * difference.
 */
#include "engine/platform/wall_clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <limits>

namespace engine {
namespace {

// A bad text marks the test as failed but lets it run on, because ASSERT macros cannot be used in
// a function that returns a value. The default DateTime then avoids reading an empty optional.
DateTime At(std::string_view text) {
  std::optional<DateTime> parsed = ParseDateTime(text);
  EXPECT_TRUE(parsed.has_value()) << text;
  return parsed.value_or(DateTime());
}

TEST(DateTimeTest, TextRoundTrips) {
  // Covers both ends of the year range, leap days, and the seconds on either side of the 1970
  // epoch, where the count turns negative.
  for (const char* text :
       {"01/01/0001 00:00:00", "12/31/9999 23:59:59", "02/29/2024 12:34:56", "03/09/2025 07:05:09",
        "01/01/1970 00:00:00", "12/31/1969 23:59:59", "02/29/2000 00:00:01"}) {
    EXPECT_EQ(At(text).ToText(), text);
  }
}

TEST(DateTimeTest, CivilArithmeticMatchesKnownDays) {
  // 10957 days of 86400 seconds. The int64_t keeps the product from overflowing an int.
  EXPECT_EQ(At("01/01/2000 00:00:00").Microseconds(), int64_t{946684800} * 1000000);
  EXPECT_EQ(At("03/01/2100 00:00:00").ToCivil().day, 1);  // 2100 is not a leap year
  EXPECT_EQ(SecondsBetween(At("02/28/2100 00:00:00"), At("03/01/2100 00:00:00")), 86400.0);
  // 2000 is divisible by 400 and so has a February 29, which 2100 lacks.
  EXPECT_EQ(SecondsBetween(At("02/28/2000 00:00:00"), At("03/01/2000 00:00:00")), 2 * 86400.0);
}

TEST(DateTimeTest, AddSecondsCrossesDayMonthAndYear) {
  struct Case {
    const char* from;
    double seconds;
    const char* to;
  };
  // Text drops the fraction downwards, also before 1970: half a second before the epoch reads
  // 23:59:59, and 0.999 seconds past ten still reads 10:00:00. The 365 days from June 2024 meet no
  // February 29, so they land on the same date.
  for (const Case c : {Case{"02/28/2024 23:59:59", 1, "02/29/2024 00:00:00"},
                       Case{"02/28/2023 23:59:59", 1, "03/01/2023 00:00:00"},
                       Case{"12/31/2023 23:59:59", 1, "01/01/2024 00:00:00"},
                       Case{"01/01/2024 00:00:00", -1, "12/31/2023 23:59:59"},
                       Case{"01/01/1970 00:00:00", -0.5, "12/31/1969 23:59:59"},
                       Case{"06/15/2024 10:00:00", -300, "06/15/2024 09:55:00"},
                       Case{"06/15/2024 10:00:00", 0.999, "06/15/2024 10:00:00"},
                       Case{"06/15/2024 10:00:00", 365 * 86400.0, "06/15/2025 10:00:00"}}) {
    EXPECT_EQ(At(c.from).AddSeconds(c.seconds).ToText(), c.to) << c.from << " + " << c.seconds;
  }
}

TEST(DateTimeTest, SecondsBetweenKeepsFractions) {
  const DateTime start = At("06/15/2024 10:00:00").AddSeconds(0.4);
  const DateTime later = start.AddSeconds(125.7);
  EXPECT_NEAR(SecondsBetween(start, later), 125.7, 1e-6);
  EXPECT_NEAR(SecondsBetween(later, start), -125.7, 1e-6);
  // A moment stored as text keeps its whole second only; the elapsed time counts from it.
  const DateTime stored = At(start.ToText());
  // The text lost the 0.4 seconds of start, so the gap grows from 125.7 to 126.1.
  EXPECT_NEAR(SecondsBetween(stored, later), 126.1, 1e-6);
}

TEST(DateTimeTest, AddSecondsClampsToRepresentableYears) {
  const DateTime now = At("06/15/2024 10:00:00");
  // The limit must be applied before converting to an integer count, since 1e30 seconds does not
  // fit in 64 bits.
  EXPECT_EQ(now.AddSeconds(1e30).ToText(), "12/31/9999 23:59:59");
  EXPECT_EQ(now.AddSeconds(-1e30).ToText(), "01/01/0001 00:00:00");
  EXPECT_EQ(now.AddSeconds(std::numeric_limits<double>::infinity()).ToText(),
            "12/31/9999 23:59:59");
  // NaN has no direction to clamp to, so the moment stays as it was.
  EXPECT_EQ(now.AddSeconds(std::nan("")), now);
}

TEST(DateTimeTest, ParseRefusesWhatItCannotReadExactly) {
  // Fields need their exact width and separators, with nothing before or after. Dates must exist
  // in the calendar, and 60 is refused as a second.
  for (const char* text : {"",
                           "garbage",
                           "13/01/2024 00:00:00",
                           "00/10/2024 00:00:00",
                           "02/30/2024 10:00:00",
                           "02/29/2023 10:00:00",
                           "04/31/2024 10:00:00",
                           "01/00/2024 10:00:00",
                           "01/02/0000 10:00:00",
                           "01/02/2024 24:00:00",
                           "01/02/2024 23:60:00",
                           "01/02/2024 23:59:60",
                           "1/2/2024 3:04:05",
                           "01-02-2024 03:04:05",
                           "01/02/2024T03:04:05",
                           "01/02/2024 03:04:05 ",
                           " 01/02/2024 03:04:05",
                           "01/02/2024 03:04:05.5",
                           "+1/02/2024 03:04:05",
                           "01/02/2024 03:04"}) {
    // Declared inside the loop so that a message from an earlier text cannot satisfy the check.
    std::string why;
    EXPECT_FALSE(ParseDateTime(text, &why).has_value()) << '"' << text << '"';
    EXPECT_FALSE(why.empty()) << '"' << text << '"';
  }
  // The calendar check also holds when a date is built from numbers.
  EXPECT_EQ(DateTime::FromCivil({2024, 2, 30, 0, 0, 0}), std::nullopt);
}

TEST(WallClockTest, FakeClockStandsStillUntilMoved) {
  FakeWallClock clock(At("06/15/2024 10:00:00"));
  EXPECT_EQ(clock.Now().ToText(), "06/15/2024 10:00:00");
  clock.Advance(125.7);
  // The clock now stands at 10:02:05.7, and the text drops the .7.
  EXPECT_EQ(clock.Now().ToText(), "06/15/2024 10:02:05");
  clock.Set(At("01/01/2030 00:00:00"));
  EXPECT_EQ(clock.Now().ToText(), "01/01/2030 00:00:00");
}

TEST(WallClockTest, SystemClockReadsLocalTime) {
  // Read before the clock under test and cut to whole seconds, so the difference below should not
  // be negative.
  const std::time_t before = std::time(nullptr);
  const DateTime now = SystemWallClock().Now();
  std::tm local{};
  localtime_r(&before, &local);
  // The C library counts years from 1900 and months from 0.
  const std::optional<DateTime> whole =
      DateTime::FromCivil({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                           local.tm_min, local.tm_sec});
  ASSERT_TRUE(whole.has_value());
  const double sinceBefore = SecondsBetween(*whole, now);
  EXPECT_GE(sinceBefore, 0.0);
  // Leaves room for a slow machine; a clock in another time zone would be off by far more.
  EXPECT_LT(sinceBefore, 5.0);
  EXPECT_TRUE(ParseDateTime(now.ToText()).has_value());
  EXPECT_LT(std::abs(SecondsBetween(At(now.ToText()), now)), 1.0);
}

}  // namespace
}  // namespace engine
