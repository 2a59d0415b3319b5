#pragma once

#include <map>

#include "engine/ui/glyph_source.h"

namespace engine::testing {

/// Monospaced glyphs: every character is `size` wide (a space half that), ink 8 × 8 pixels.
/// Counts how often each glyph was rasterised.
class FakeGlyphSource : public GlyphSource {
 public:
  FontMetrics Metrics(int size) override { return {size * 8 / 10, size * 2 / 10, size * 12 / 10}; }
  bool Render(int size, char32_t cp, GlyphBitmap& out) override {
    ++renders[{size, cp}];
    out = {};
    out.advance = cp == U' ' ? static_cast<float>(size) / 2 : static_cast<float>(size);
    if (cp == U' ') {
      return true;
    }
    out.width = out.height = 8;
    out.offsetTop = 8;
    out.alpha.assign(64, 255);
    return true;
  }
  std::map<std::pair<int, char32_t>, int> renders;
};

}  // namespace engine::testing
