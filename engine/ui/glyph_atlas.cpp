/*
 * Caches rasterised glyphs in one alpha image that grows by doubling its height. Get looks a glyph
 * up and, on a miss, renders it, asks Place for room and copies its rows in. When Place finds
 * none, Clear empties the image and Place gets one more try, which voids the positions of all
 * glyphs handed out before.
 */
#include "engine/ui/glyph_atlas.h"

#include <algorithm>
#include <cstring>

namespace engine {
namespace {
constexpr int PADDING = 1;  // keeps neighbouring glyphs from bleeding under filtering
// The size fills the upper 32 bits and the code point the lower, so different pairs never share a
// key: size 2 with 'A' (65) gives 0x200000041.
std::uint64_t Key(int size, char32_t cp) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(size)) << 32) | cp;
}
}  // namespace

// Members are initialised in declaration order, so pixels_ must stay declared after width_ and
// height_, whose clamped values size it.
GlyphAtlas::GlyphAtlas(GlyphSource& source, int width, int height, int maxHeight)
    : source_(source),
      width_(std::max(width, 16)),
      height_(std::max(height, 16)),
      maxHeight_(std::max(maxHeight, this->height_)),
      pixels_(static_cast<std::size_t>(this->width_) * static_cast<std::size_t>(this->height_)) {}

FontMetrics GlyphAtlas::Metrics(int pixelSize) {
  auto found = metrics_.find(pixelSize);
  if (found != metrics_.end()) {
    return found->second;
  }
  return metrics_.emplace(pixelSize, source_.Metrics(pixelSize)).first->second;
}

bool GlyphAtlas::Place(int w, int h, int& x, int& y) {
  // Growing adds only height, so a glyph too wide now would never fit.
  if (w + PADDING > width_) {
    return false;
  }
  // A shelf 20 high takes glyphs 14 to 20 high; one 13 high (130 < 140) has to go elsewhere.
  for (Shelf& shelf : shelves_) {
    // Only shelves not much taller than the glyph, so small text does not waste big rows.
    if (h <= shelf.height && h * 10 >= shelf.height * 7 && shelf.nextX + w + PADDING <= width_) {
      x = shelf.nextX;
      y = shelf.y;
      shelf.nextX += w + PADDING;
      return true;
    }
  }
  while (shelfBottom_ + h + PADDING > height_) {
    // Height only doubles, so it may stop short of the limit: starting at 512 with a limit of
    // 1000, it stays 512.
    if (height_ * 2 > maxHeight_) {
      return false;
    }
    height_ *= 2;  // rows are appended, so every placed glyph keeps its position
    pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
  }
  shelves_.push_back({shelfBottom_, h, w + PADDING});
  x = 0;
  y = shelfBottom_;
  shelfBottom_ += h + PADDING;
  return true;
}

// The grown height and the cached metrics are kept; only glyphs and shelves go.
void GlyphAtlas::Clear() {
  glyphs_.clear();
  shelves_.clear();
  shelfBottom_ = 0;
  std::fill(pixels_.begin(), pixels_.end(), std::uint8_t{0});
  ++generation_;
  ++version_;
}

Glyph GlyphAtlas::Get(int pixelSize, char32_t codepoint) {
  const std::uint64_t key = Key(pixelSize, codepoint);
  auto found = glyphs_.find(key);
  if (found != glyphs_.end()) {
    return found->second;
  }

  GlyphBitmap bitmap;
  ++rasterized_;
  if (!source_.Render(pixelSize, codepoint, bitmap)) {
    // A failed render is cached as a blank glyph with no advance, so it is not tried again on
    // every lookup.
    bitmap = {};
  }
  Glyph glyph;
  glyph.advance = bitmap.advance;
  glyph.offsetX = bitmap.offsetX;
  glyph.offsetTop = bitmap.offsetTop;
  if (bitmap.width > 0 && bitmap.height > 0) {
    int x = 0, y = 0;
    if (!Place(bitmap.width, bitmap.height, x, y)) {
      // The new glyph enters glyphs_ only after this, so clearing cannot drop it.
      Clear();
      if (!Place(bitmap.width, bitmap.height, x, y)) {
        // Larger than the whole atlas: keep its advance, draw nothing.
        return glyphs_.emplace(key, glyph).first->second;
      }
    }
    glyph.atlasX = x;
    glyph.atlasY = y;
    glyph.width = bitmap.width;
    glyph.height = bitmap.height;
    for (int row = 0; row < bitmap.height; ++row) {
      // Bitmap rows are packed without gaps, while atlas rows are width_ apart: at x = 10, y = 3
      // in a 1024-wide atlas, the first row lands at 3 * 1024 + 10 = 3082.
      std::memcpy(
          &pixels_[static_cast<std::size_t>(y + row) * static_cast<std::size_t>(width_) +
                   static_cast<std::size_t>(x)],
          &bitmap.alpha[static_cast<std::size_t>(row) * static_cast<std::size_t>(bitmap.width)],
          static_cast<std::size_t>(bitmap.width));
    }
    ++version_;
  }
  return glyphs_.emplace(key, glyph).first->second;
}

}  // namespace engine
