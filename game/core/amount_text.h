#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game {

/// `value` in groups of four digits, each followed by its unit word, `units[k]` for the group
/// of 10^(4k) (`units[0]`, the ones, is usually empty; the last unit takes all that is left),
/// its two largest non-zero groups shown. With the units "", "만", "억", "조", "경":
/// 1999999999 → "19억 9999만", 123456789 → "1억 2345만", 100000000 → "1억", 10000 → "1만",
/// 9999 → "9999". Negative values keep their sign in front. Fewer than two units give plain
/// digits.
std::string FormatKoreanUnits(int64_t value, const std::vector<std::string>& units);

/// The unit words large amounts are written with, as the screen's scene data gives them (the
/// main and the metal screen hand theirs over when created); none until then.
const std::vector<std::string>& AmountUnits();
void SetAmountUnits(std::vector<std::string> units);

/// Whether the player asked for large numbers in Korean units (off unless set).
bool UsesKoreanUnits();
/// Turns that setting on or off (stored at once).
void SetUsesKoreanUnits(bool on);

/// The UI action every label owner that writes amounts answers by rewriting them (sent to
/// all of them when the setting changes).
inline constexpr std::string_view REFRESH_AMOUNTS_ACTION = "RefreshAmounts";

/// A balance or a price as the player asked to read it: plain decimal digits by default,
/// in `AmountUnits` when that setting is on (plain digits, logged once, while there are none).
std::string FormatAmount(int64_t value);

}  // namespace game
