#pragma once

#include <string_view>
#include <vector>

#include "engine/core/object/color.h"
#include "engine/ui/glyph_atlas.h"
#include "engine/ui/rect.h"
#include "engine/ui/vertical_layout.h"

namespace engine {

/// Text is set at most this many pixels high; a larger size is set at this one.
inline constexpr int MAX_PIXEL_SIZE = 1024;

/// How a label sets its text. Sizes are in pixels of the target (screen or atlas) space.
struct TextStyle {
  int fontSize = 36;
  Color color;
  HorizontalAlign horizontal = HorizontalAlign::Left;
  VerticalAlign vertical = VerticalAlign::Top;
  /// Break lines at spaces (or inside a word longer than the box) to stay within the width.
  bool wrap = true;
  /// Multiplier of the font's own line distance.
  float lineSpacing = 1.0f;
  /// Read `<color=…>` markup; otherwise the text is shown exactly as written.
  bool richText = true;
};

/// One glyph to draw: where on screen (y up) and which part of the atlas.
struct GlyphQuad {
  Rect rect;
  Glyph glyph;
  Color color;
};

struct TextLayout {
  std::vector<GlyphQuad> quads;
  int lineCount = 0;
  /// Size of the laid-out block: the widest line and the height of all lines.
  glm::vec2 size{0.0f, 0.0f};
  /// Atlas generation the quads refer to; lay the text out again when it changes.
  std::uint64_t atlasGeneration = 0;
};

/// Lays text out inside `box` (y up). `\n` starts a new line. Text that does not fit
/// overflows the box rather than being cut.
TextLayout LayoutText(std::string_view utf8, const TextStyle& style, const Rect& box,
                      GlyphAtlas& atlas);

/// As LayoutText, but a text too wide or too tall for `box` is set smaller, down to
/// `minFontSize` (below which it overflows as LayoutText would). `usedFontSize`, when given,
/// receives the size it was set at.
TextLayout LayoutTextToFit(std::string_view utf8, const TextStyle& style, const Rect& box,
                           GlyphAtlas& atlas, int minFontSize, int* usedFontSize = nullptr);

}  // namespace engine
