#include "game/core/amount_text.h"

#include <array>

#include "engine/store/store.h"
#include "game/core/format.h"
#include "game/core/own_keys.h"

namespace game {

std::string FormatKoreanUnits(int64_t value) {
  // Unsigned magnitude, so that the lowest 64-bit value keeps its digits too.
  const bool negative = value < 0;
  uint64_t rest = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  if (rest < 10000) {
    return FormatNumber(value);
  }
  // Groups of four digits, lowest first: ones, 만, 억, 조, 경.
  static constexpr std::array<const char*, 5> UNITS{"", "만", "억", "조", "경"};
  std::array<uint64_t, UNITS.size()> groups{};
  for (size_t i = 0; i < groups.size() && rest > 0; ++i) {
    groups[i] = i + 1 < groups.size() ? rest % 10000 : rest;
    rest /= 10000;
  }
  std::string out = negative ? "-" : "";
  int shown = 0;
  for (size_t i = groups.size(); i-- > 0 && shown < 2;) {
    if (groups[i] == 0) {
      continue;
    }
    if (shown > 0) {
      out += ' ';
    }
    out += std::to_string(groups[i]) + UNITS[i];
    ++shown;
  }
  return out;
}

bool UsesKoreanUnits() {
  return engine::Store::Current().GetInt(OwnKey::ShortNumberData) == 1;
}

void SetUsesKoreanUnits(bool on) {
  engine::Store::Current().SetInt(OwnKey::ShortNumberData, on ? 1 : 0);
}

std::string FormatAmount(int64_t value) {
  return UsesKoreanUnits() ? FormatKoreanUnits(value) : FormatNumber(value);
}

}  // namespace game
