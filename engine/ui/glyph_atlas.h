#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/ui/glyph_source.h"

namespace engine {

/// Where one glyph sits in the atlas and how to place it, in pixels.
struct Glyph {
  int atlasX = 0, atlasY = 0;  ///< top left corner in the atlas (row 0 at the top)
  int width = 0, height = 0;   ///< zero for blank glyphs such as the space
  int offsetX = 0, offsetTop = 0;
  float advance = 0;
};

/// A CPU-side alpha texture holding every glyph drawn so far, keyed by (pixel size,
/// code point): each glyph is rasterised once, so text that changes every frame only
/// looks glyphs up. Rows are packed on shelves; when the texture is full it grows
/// downwards (glyph positions stay valid), and past `maxHeight` it starts afresh
/// (Generation() changes and earlier Glyph values must be looked up again).
class GlyphAtlas {
 public:
  explicit GlyphAtlas(GlyphSource& source, int width = 1024, int height = 512,
                      int maxHeight = 4096);

  /// The glyph, rasterising it on first use.
  Glyph Get(int pixelSize, char32_t codepoint);
  FontMetrics Metrics(int pixelSize);

  int Width() const { return width_; }
  int Height() const { return height_; }
  /// Alpha coverage, Width() × Height(), row 0 at the top.
  const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
  /// Changes whenever Pixels() changes (a texture upload is due).
  std::uint64_t Version() const { return version_; }
  /// Changes when the atlas was cleared to make room.
  std::uint64_t Generation() const { return generation_; }
  /// Glyphs rasterised since the atlas was made (cache misses).
  std::size_t RasterizedCount() const { return rasterized_; }
  std::size_t GlyphCount() const { return glyphs_.size(); }

 private:
  struct Shelf {
    int y, height, nextX;
  };
  bool Place(int w, int h, int& x, int& y);
  void Clear();

  GlyphSource& source_;
  int width_, height_, maxHeight_;
  std::vector<std::uint8_t> pixels_;
  std::vector<Shelf> shelves_;
  int shelfBottom_ = 0;
  std::unordered_map<std::uint64_t, Glyph> glyphs_;
  std::unordered_map<int, FontMetrics> metrics_;
  std::uint64_t version_ = 1;
  std::uint64_t generation_ = 1;
  std::size_t rasterized_ = 0;
};

}  // namespace engine
