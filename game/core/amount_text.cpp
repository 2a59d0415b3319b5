#include "game/core/amount_text.h"

#include <utility>

#include "engine/platform/log.h"
#include "engine/store/store.h"
#include "game/core/format.h"
#include "game/core/own_keys.h"

namespace game {

namespace {

std::vector<std::string>& InstalledUnits() {
  static std::vector<std::string> units;
  return units;
}

// Whether the lack of units was logged since they were last set.
bool& LackLogged() {
  static bool logged = false;
  return logged;
}

}  // namespace

std::string FormatKoreanUnits(int64_t value, const std::vector<std::string>& units) {
  // Unsigned magnitude, so that the lowest 64-bit value keeps its digits too.
  const bool negative = value < 0;
  uint64_t rest = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  if (rest < 10000 || units.size() < 2) {
    return FormatNumber(value);
  }
  // Groups of four digits, lowest first; the last group keeps the rest.
  std::vector<uint64_t> groups(units.size());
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
    out += std::to_string(groups[i]) + units[i];
    ++shown;
  }
  return out;
}

const std::vector<std::string>& AmountUnits() {
  return InstalledUnits();
}

void SetAmountUnits(std::vector<std::string> units) {
  InstalledUnits() = std::move(units);
  LackLogged() = false;
}

bool UsesKoreanUnits() {
  return engine::Store::Current().GetInt(OwnKey::ShortNumberData) == 1;
}

void SetUsesKoreanUnits(bool on) {
  engine::Store::Current().SetInt(OwnKey::ShortNumberData, on ? 1 : 0);
}

std::string FormatAmount(int64_t value) {
  if (!UsesKoreanUnits()) {
    return FormatNumber(value);
  }
  if (AmountUnits().size() < 2) {
    if (!LackLogged()) {
      LackLogged() = true;
      engine::LogWarning("amounts: no amountUnits in the screen's scene data; plain digits");
    }
    return FormatNumber(value);
  }
  return FormatKoreanUnits(value, AmountUnits());
}

}  // namespace game
