#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Calendar fields of a local date and time.
struct CivilTime {
  int year = 1970;
  int month = 1;   ///< 1..12
  int day = 1;     ///< 1..last day of the month
  int hour = 0;    ///< 0..23
  int minute = 0;  ///< 0..59
  int second = 0;  ///< 0..59
};

/// A local date and time (no time zone), kept as microseconds since 1970-01-01 00:00:00 of
/// the local calendar. Values stay within the years 1 to 9999 so their text always parses.
class DateTime {
 public:
  static constexpr int MIN_YEAR = 1;
  static constexpr int MAX_YEAR = 9999;

  DateTime() = default;

  /// Null when a field is out of range (month 13, February 30, hour 24, year 0, ...).
  static std::optional<DateTime> FromCivil(const CivilTime& civil);
  static DateTime FromMicroseconds(int64_t microseconds);

  CivilTime ToCivil() const;
  int64_t Microseconds() const { return micros_; }

  /// A new moment the given seconds later (earlier when negative), to the microsecond;
  /// clamped to the representable years. NaN leaves the moment unchanged.
  DateTime AddSeconds(double seconds) const;

  /// "MM/dd/yyyy HH:mm:ss", 24-hour, zero-padded; the fraction of the second is dropped.
  std::string ToText() const;

  auto operator<=>(const DateTime&) const = default;

 private:
  explicit DateTime(int64_t microseconds) : micros_(microseconds) {}
  int64_t micros_ = 0;
};

/// b - a in seconds.
double SecondsBetween(const DateTime& a, const DateTime& b);

/// Reads the form ToText writes, exactly: "MM/dd/yyyy HH:mm:ss". Anything else (empty text,
/// other separators, missing digits, month 13, February 30, hour 24, trailing text) gives
/// nullopt and, when whyNot is given, a message saying what is wrong. Never guesses.
std::optional<DateTime> ParseDateTime(std::string_view text, std::string* whyNot = nullptr);

/// The local date and time as the player's device knows it.
class WallClock {
 public:
  virtual ~WallClock() = default;
  virtual DateTime Now() const = 0;
};

/// The computer's clock in its local time zone.
class SystemWallClock final : public WallClock {
 public:
  DateTime Now() const override;
};

/// A clock for tests: stands still until set or advanced.
class FakeWallClock final : public WallClock {
 public:
  FakeWallClock() = default;
  explicit FakeWallClock(DateTime start) : now_(start) {}

  DateTime Now() const override { return now_; }
  void Set(DateTime moment) { now_ = moment; }
  void Advance(double seconds) { now_ = now_.AddSeconds(seconds); }

 private:
  DateTime now_;
};

/// The clock the game reads for wall-clock moments: the system clock unless another was set.
const WallClock& CurrentWallClock();
/// Does not take ownership; nullptr goes back to the system clock (tests set a fake one).
void SetCurrentWallClock(const WallClock* clock);

}  // namespace engine
