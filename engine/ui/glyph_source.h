#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// Vertical measures of a font at one pixel size, in pixels.
struct FontMetrics {
  int ascent = 0;    ///< baseline to the top of the tallest glyph
  int descent = 0;   ///< baseline to the bottom of the lowest glyph (positive, downward)
  int lineSkip = 0;  ///< recommended baseline-to-baseline distance
};

/// One rasterised glyph: alpha coverage, row 0 at the top.
struct GlyphBitmap {
  int width = 0, height = 0;
  int offsetX = 0;    ///< left edge of the bitmap right of the pen position
  int offsetTop = 0;  ///< top edge of the bitmap above the baseline
  float advance = 0;  ///< pen movement to the next glyph
  std::vector<std::uint8_t> alpha;
};

/// Draws glyphs of one font face at any pixel size.
class GlyphSource {
 public:
  virtual ~GlyphSource() = default;
  virtual FontMetrics Metrics(int pixelSize) = 0;
  /// Rasterises one code point; a character the face lacks is drawn as the face's
  /// missing-glyph box. Returns false only when rendering itself failed.
  virtual bool Render(int pixelSize, char32_t codepoint, GlyphBitmap& out) = 0;
};

/// A GlyphSource reading a TrueType/OpenType file through SDL2_ttf. nullptr with `error`
/// filled when the file cannot be opened as a font.
std::unique_ptr<GlyphSource> OpenTtfGlyphSource(const std::string& path, std::string& error);

}  // namespace engine
