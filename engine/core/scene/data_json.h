#pragma once

// Private to the scene-data loader: JSON helpers shared by its sources. Not for game code.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/scene/data_report.h"

namespace engine::data {

// Objects keep the order of the file so that messages come in reading order.
using Json = nlohmann::ordered_json;

/// Lists and objects nested deeper than this are refused before parsing. Objects may nest 64
/// levels deep ("children" lists), which takes about two levels each.
inline constexpr std::size_t MAX_JSON_DEPTH = 160;

/// No data file needs an object with more keys; a longer one is refused before it is read.
inline constexpr std::size_t MAX_JSON_KEYS = 1000;

/// Parses text; a syntax error is reported as "<file>: line L, column C: ..." and gives none.
std::optional<Json> ParseJson(std::string_view text, const std::string& file, DataReport& report);

/// "a text", "an int", "a list", ... for "expected X, got Y" messages.
std::string Describe(const Json& value);

/// "objects[3]" + "components" -> "objects[3].components"; an empty base gives the key alone.
std::string Join(const std::string& base, std::string_view key);
/// "objects" + 3 -> "objects[3]".
std::string Index(const std::string& base, std::size_t index);

/// Adds "<file>: <place>: <text>" (or "<file>: <text>" when place is empty).
void Report(DataReport& report, const std::string& file, const std::string& place,
            const std::string& text);

/// A list of names for messages: "A, B, C".
template <class Names>
std::string NameList(const Names& names) {
  std::string out;
  for (const auto& n : names) {
    if (!out.empty()) {
      out += ", ";
    }
    out += std::string_view(n);
  }
  return out;
}

}  // namespace engine::data
