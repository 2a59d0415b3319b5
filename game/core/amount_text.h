#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace game {

/// `value` with Korean units of 10^4 (만) and 10^8 (억), its two largest non-zero groups
/// shown: 1999999999 → "19억 9999만", 123456789 → "1억 2345만", 100000000 → "1억",
/// 10000 → "1만", 9999 → "9999". Negative values keep their sign in front.
std::string FormatKoreanUnits(int64_t value);

/// Whether the player asked for large numbers in Korean units (off unless set).
bool UsesKoreanUnits();
/// Turns that setting on or off (stored at once).
void SetUsesKoreanUnits(bool on);

/// The UI action every label owner that writes amounts answers by rewriting them (sent to
/// all of them when the setting changes).
inline constexpr std::string_view REFRESH_AMOUNTS_ACTION = "RefreshAmounts";

/// A balance or a price as the player asked to read it: plain decimal digits by default,
/// Korean units when that setting is on.
std::string FormatAmount(int64_t value);

}  // namespace game
