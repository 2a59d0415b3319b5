#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object/color.h"

namespace engine {

/// A stretch of text drawn in one colour.
struct TextRun {
  std::u32string text;
  Color color;
  friend bool operator==(const TextRun&, const TextRun&) = default;
};

/// Parses "#RRGGBB" or "#RRGGBBAA" (hex digits in either case). Nothing for anything else.
std::optional<Color> ParseHexColor(std::string_view text);

/// Splits text with colour markup into runs. `<color=#RRGGBB>…</color>` and
/// `<color=#RRGGBBAA>…</color>` colour what they enclose and may nest; the tag's colour
/// replaces the base colour, its alpha is multiplied by the base alpha. Markup that does
/// not form a well-made pair (an unclosed or stray tag, an unknown tag, a bad colour) stays
/// in the text as it was written: no character is ever dropped. Adjacent runs of the same
/// colour are merged; an empty text gives no runs.
std::vector<TextRun> ParseRichText(std::string_view utf8, const Color& base);

}  // namespace engine
