#include "engine/ui/glyph_atlas.h"

#include <algorithm>
#include <cstring>

namespace engine {
namespace {
constexpr int PADDING = 1;  // keeps neighbouring glyphs from bleeding under filtering
std::uint64_t Key(int size, char32_t cp) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(size)) << 32) | cp;
}
}  // namespace

GlyphAtlas::GlyphAtlas(GlyphSource& source, int width, int height, int maxHeight)
    : source(source),
      width(std::max(width, 16)),
      height(std::max(height, 16)),
      maxHeight(std::max(maxHeight, this->height)),
      pixels(static_cast<std::size_t>(this->width) * static_cast<std::size_t>(this->height)) {}

FontMetrics GlyphAtlas::Metrics(int pixelSize) {
  auto found = metrics.find(pixelSize);
  if (found != metrics.end()) {
    return found->second;
  }
  return metrics.emplace(pixelSize, source.Metrics(pixelSize)).first->second;
}

bool GlyphAtlas::Place(int w, int h, int& x, int& y) {
  if (w + PADDING > width) {
    return false;
  }
  for (Shelf& shelf : shelves) {
    // Only shelves not much taller than the glyph, so small text does not waste big rows.
    if (h <= shelf.height && h * 10 >= shelf.height * 7 && shelf.nextX + w + PADDING <= width) {
      x = shelf.nextX;
      y = shelf.y;
      shelf.nextX += w + PADDING;
      return true;
    }
  }
  while (shelfBottom + h + PADDING > height) {
    if (height * 2 > maxHeight) {
      return false;
    }
    height *= 2;  // rows are appended, so every placed glyph keeps its position
    pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  }
  shelves.push_back({shelfBottom, h, w + PADDING});
  x = 0;
  y = shelfBottom;
  shelfBottom += h + PADDING;
  return true;
}

void GlyphAtlas::Clear() {
  glyphs.clear();
  shelves.clear();
  shelfBottom = 0;
  std::fill(pixels.begin(), pixels.end(), std::uint8_t{0});
  ++generation;
  ++version;
}

Glyph GlyphAtlas::Get(int pixelSize, char32_t codepoint) {
  const std::uint64_t key = Key(pixelSize, codepoint);
  auto found = glyphs.find(key);
  if (found != glyphs.end()) {
    return found->second;
  }

  GlyphBitmap bitmap;
  ++rasterized;
  if (!source.Render(pixelSize, codepoint, bitmap)) {
    bitmap = {};
  }
  Glyph glyph;
  glyph.advance = bitmap.advance;
  glyph.offsetX = bitmap.offsetX;
  glyph.offsetTop = bitmap.offsetTop;
  if (bitmap.width > 0 && bitmap.height > 0) {
    int x = 0, y = 0;
    if (!Place(bitmap.width, bitmap.height, x, y)) {
      Clear();
      if (!Place(bitmap.width, bitmap.height, x, y)) {
        // Larger than the whole atlas: keep its advance, draw nothing.
        return glyphs.emplace(key, glyph).first->second;
      }
    }
    glyph.atlasX = x;
    glyph.atlasY = y;
    glyph.width = bitmap.width;
    glyph.height = bitmap.height;
    for (int row = 0; row < bitmap.height; ++row) {
      std::memcpy(
          &pixels[static_cast<std::size_t>(y + row) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)],
          &bitmap.alpha[static_cast<std::size_t>(row) * static_cast<std::size_t>(bitmap.width)],
          static_cast<std::size_t>(bitmap.width));
    }
    ++version;
  }
  return glyphs.emplace(key, glyph).first->second;
}

}  // namespace engine
