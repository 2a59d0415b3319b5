/*
 * Converts between calendar fields, text and one signed count of microseconds since 1970, and
 * supplies the current local time. Text goes through ParseDateTime to CivilTime, FromCivil checks
 * the fields and builds the count, and ToCivil and ToText lead back. Day arithmetic rests on
 * DaysFromCivil and its inverse CivilFromDays, and DateTime values are kept within MIN_MICROS and
 * MAX_MICROS. CurrentWallClock returns either the system clock or the replacement held in
 * currentClock.
 */
#include "engine/platform/wall_clock.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace engine {
namespace {

constexpr int64_t MICROS_PER_SECOND = 1000000;
constexpr int64_t SECONDS_PER_DAY = 86400;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil).
int64_t DaysFromCivil(int64_t y, int m, int d) {
  // Years are counted from March, which puts the leap day last: February 29, 2000 falls in year
  // 1999 here.
  y -= m <= 2 ? 1 : 0;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // With months numbered from March as 0, (153 * m + 2) / 5 is the number of days before month m:
  // 31 for April, 61 for May.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era of 400 years has 146097 days, and 719468 shifts day 0 from March 1 of year 0 to
  // 1970-01-01. For that date era is 4 and doe is 135080, so 584388 + 135080 - 719468 gives 0.
  return era * 146097 + doe - 719468;
}

// Inverse of DaysFromCivil, using the same eras and the same years that start in March.
void CivilFromDays(int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Takes out the leap days before dividing by 365. Day 1460 is the leap day that ends year 3:
  // (1460 - 1) / 365 gives 3, where a plain division would give 4.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February close the March-based year, so they belong to the next calendar year.
  year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

bool IsLeapYear(int y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// The month must already be within 1..12, because it indexes the table; both callers check it
// first.
int DaysInMonth(int year, int month) {
  static constexpr int DAYS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : DAYS[month - 1];
}

// Division in C++ rounds toward zero, which is wrong before 1970: -1 / 1000000 is 0, while the
// floor is -1.
int64_t FloorDiv(int64_t a, int64_t b) {
  const int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// The first microsecond of year 1 and the last of year 9999. Both fit easily in int64_t, as does
// the difference between them.
const int64_t MIN_MICROS =
    DaysFromCivil(DateTime::MIN_YEAR, 1, 1) * SECONDS_PER_DAY * MICROS_PER_SECOND;
const int64_t MAX_MICROS =
    (DaysFromCivil(DateTime::MAX_YEAR + 1, 1, 1) * SECONDS_PER_DAY) * MICROS_PER_SECOND - 1;

// Reads exactly `count` decimal digits at text[pos...].
bool ReadDigits(std::string_view text, size_t pos, size_t count, int& value) {
  if (pos + count > text.size()) {
    return false;
  }
  value = 0;
  for (size_t i = pos; i < pos + count; ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') {
      return false;
    }
    value = value * 10 + (c - '0');
  }
  return true;
}

}  // namespace

std::optional<DateTime> DateTime::FromCivil(const CivilTime& c) {
  // The order matters: the month is tested before DaysInMonth uses it as an index.
  if (c.year < MIN_YEAR || c.year > MAX_YEAR || c.month < 1 || c.month > 12 || c.day < 1 ||
      c.day > DaysInMonth(c.year, c.month) || c.hour < 0 || c.hour > 23 || c.minute < 0 ||
      c.minute > 59 || c.second < 0 || c.second > 59) {
    return std::nullopt;
  }
  const int64_t seconds = DaysFromCivil(c.year, c.month, c.day) * SECONDS_PER_DAY +
                          int64_t{c.hour} * 3600 + int64_t{c.minute} * 60 + c.second;
  return DateTime(seconds * MICROS_PER_SECOND);
}

DateTime DateTime::FromMicroseconds(int64_t microseconds) {
  if (microseconds < MIN_MICROS) {
    return DateTime(MIN_MICROS);
  }
  if (microseconds > MAX_MICROS) {
    return DateTime(MAX_MICROS);
  }
  return DateTime(microseconds);
}

CivilTime DateTime::ToCivil() const {
  // Flooring keeps secondOfDay within 0..86399 for negative counts too. A count of -1 gives second
  // -1, day -1 and second of day 86399, which is 1969-12-31 23:59:59.
  const int64_t seconds = FloorDiv(micros_, MICROS_PER_SECOND);
  const int64_t days = FloorDiv(seconds, SECONDS_PER_DAY);
  const int64_t secondOfDay = seconds - days * SECONDS_PER_DAY;
  CivilTime c;
  CivilFromDays(days, c.year, c.month, c.day);
  c.hour = static_cast<int>(secondOfDay / 3600);
  c.minute = static_cast<int>(secondOfDay / 60 % 60);
  c.second = static_cast<int>(secondOfDay % 60);
  return c;
}

DateTime DateTime::AddSeconds(double seconds) const {
  if (std::isnan(seconds)) {
    return *this;
  }
  // Rounding first keeps a product just under a whole microsecond from losing one when the double
  // is cut to an integer.
  const double target = static_cast<double>(micros_) + std::round(seconds * 1e6);
  // Compare as doubles before converting: a double beyond int64 does not convert.
  if (target <= static_cast<double>(MIN_MICROS)) {
    return DateTime(MIN_MICROS);
  }
  if (target >= static_cast<double>(MAX_MICROS)) {
    return DateTime(MAX_MICROS);
  }
  return DateTime(static_cast<int64_t>(target));
}

std::string DateTime::ToText() const {
  const CivilTime c = ToCivil();
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d %02d:%02d:%02d", c.month, c.day, c.year,
                c.hour, c.minute, c.second);
  return buffer;
}

double SecondsBetween(const DateTime& a, const DateTime& b) {
  // Subtracts as integers, so a short gap between two large counts is not lost to rounding.
  return static_cast<double>(b.Microseconds() - a.Microseconds()) / 1e6;
}

std::optional<DateTime> ParseDateTime(std::string_view text, std::string* whyNot) {
  auto fail = [&](const std::string& message) -> std::optional<DateTime> {
    if (whyNot != nullptr) {
      *whyNot = message;
    }
    return std::nullopt;
  };
  // MM/dd/yyyy HH:mm:ss
  static constexpr std::string_view LAYOUT = "00/00/0000 00:00:00";
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted.append(1, '"').append(text).append(1, '"');
  if (text.size() != LAYOUT.size()) {
    return fail("date " + quoted + " is not of the form MM/dd/yyyy HH:mm:ss");
  }
  // In LAYOUT a '0' stands for any digit; other characters must match exactly.
  for (size_t i = 0; i < LAYOUT.size(); ++i) {
    const bool wantDigit = LAYOUT[i] == '0';
    const bool isDigit = text[i] >= '0' && text[i] <= '9';
    if (wantDigit ? !isDigit : text[i] != LAYOUT[i]) {
      return fail("date " + quoted + " is not of the form MM/dd/yyyy HH:mm:ss");
    }
  }
  CivilTime c;
  // The loop above has verified each digit position, so these reads cannot fail and their results
  // are ignored.
  ReadDigits(text, 0, 2, c.month);
  ReadDigits(text, 3, 2, c.day);
  ReadDigits(text, 6, 4, c.year);
  ReadDigits(text, 11, 2, c.hour);
  ReadDigits(text, 14, 2, c.minute);
  ReadDigits(text, 17, 2, c.second);
  if (c.month < 1 || c.month > 12) {
    return fail("date " + quoted + " has no month " + std::to_string(c.month));
  }
  if (c.year < DateTime::MIN_YEAR) {
    return fail("date " + quoted + " has year 0");
  }
  if (c.day < 1 || c.day > DaysInMonth(c.year, c.month)) {
    return fail("date " + quoted + " has no day " + std::to_string(c.day) + " in its month");
  }
  // Only upper limits need testing, since unsigned digits cannot give a negative number.
  if (c.hour > 23 || c.minute > 59 || c.second > 59) {
    return fail("date " + quoted + " has a time of day out of range");
  }
  return DateTime::FromCivil(c);
}

// The count follows local calendar time, so it can jump forward or back when daylight saving
// changes.
DateTime SystemWallClock::Now() const {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const time_t seconds = now.tv_sec;
  tm local{};
  localtime_r(&seconds, &local);
  // tm counts years from 1900 and months from 0. A leap second, 60, becomes 59 because FromCivil
  // rejects anything above 59.
  CivilTime c{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
              local.tm_hour,        local.tm_min,     local.tm_sec > 59 ? 59 : local.tm_sec};
  const std::optional<DateTime> whole = DateTime::FromCivil(c);
  if (!whole) {
    return DateTime();
  }
  return DateTime::FromMicroseconds(whole->Microseconds() + now.tv_nsec / 1000);
}

namespace {
// Borrowed: a clock set here must outlive its use, or be unset before it is destroyed.
const WallClock* currentClock = nullptr;
}  // namespace

const WallClock& CurrentWallClock() {
  static const SystemWallClock systemClock;
  return currentClock ? *currentClock : systemClock;
}

void SetCurrentWallClock(const WallClock* clock) {
  currentClock = clock;
}

}  // namespace engine
