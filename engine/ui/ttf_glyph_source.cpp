/*
 * Turns single characters of a font file into coverage bitmaps and reports line metrics, using
 * SDL_ttf. OpenTtfGlyphSource hands out a source only after Open has started the library and
 * loaded one size. From then on Metrics and Render both go through FontAt, which opens a pixel
 * size on first request and keeps it in fonts_ until destruction.
 */
#include <SDL_ttf.h>

#include <algorithm>
#include <cstddef>
#include <unordered_map>

#include "engine/platform/log.h"
#include "engine/ui/glyph_source.h"

namespace engine {
namespace {

// Sizes beyond this are a mistake in the data; clamping keeps one typo from eating memory.
constexpr int MAX_PIXEL_SIZE = 512;

class TtfGlyphSource : public GlyphSource {
 public:
  explicit TtfGlyphSource(std::string path) : path_(std::move(path)) {}
  // Fonts are closed first because closing one needs the library still running. TTF_Quit then
  // balances a successful TTF_Init only, so a failed start is not undone.
  ~TtfGlyphSource() override {
    for (auto& [size, font] : fonts_) {
      TTF_CloseFont(font);
    }
    if (initialised_) {
      TTF_Quit();
    }
  }

  bool Open(std::string& error) {
    if (TTF_Init() != 0) {
      error = std::string("SDL_ttf could not start: ") + TTF_GetError();
      return false;
    }
    initialised_ = true;
    // Opening one size proves the file is usable before the source is handed out; the font stays
    // cached.
    if (!FontAt(16)) {
      error = "the font file " + path_ + " could not be opened: " + TTF_GetError();
      return false;
    }
    return true;
  }

  FontMetrics Metrics(int pixelSize) override {
    TTF_Font* font = FontAt(pixelSize);
    if (!font) {
      return {};
    }
    // SDL_ttf gives the descent as a negative number below the baseline, so -4 is reported as 4.
    return {TTF_FontAscent(font), -TTF_FontDescent(font), TTF_FontLineSkip(font)};
  }

  bool Render(int pixelSize, char32_t codepoint, GlyphBitmap& out) override {
    out = {};
    TTF_Font* font = FontAt(pixelSize);
    if (!font) {
      return false;
    }
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(font, codepoint, &minx, &maxx, &miny, &maxy, &advance) != 0) {
      return false;
    }
    out.advance = static_cast<float>(advance);
    // A blank glyph still succeeds: the bitmap stays empty, but the advance is set so text can
    // move past it.
    if (codepoint == U' ' || codepoint == U'\t' || maxx <= minx || maxy <= miny) {
      return true;
    }
    SDL_Surface* surface =
        TTF_RenderGlyph32_Blended(font, codepoint, SDL_Color{255, 255, 255, 255});
    if (!surface) {
      return false;
    }
    // This format puts alpha in the top eight bits of each pixel, which the shift by 24 in alphaAt
    // relies on.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    if (!argb) {
      return false;
    }
    // The surface is a whole line cell (top at the ascent line); keep only the inked box.
    int left = argb->w, right = -1, top = argb->h, bottom = -1;
    SDL_LockSurface(argb);
    auto alphaAt = [&](int x, int y) {
      // The pitch counts bytes and may include padding, so rows are stepped in bytes and only then
      // read as pixels.
      const auto* row =
          static_cast<const Uint8*>(argb->pixels) + static_cast<std::ptrdiff_t>(y) * argb->pitch;
      return static_cast<std::uint8_t>(reinterpret_cast<const Uint32*>(row)[x] >> 24);
    };
    for (int y = 0; y < argb->h; ++y) {
      for (int x = 0; x < argb->w; ++x) {
        if (alphaAt(x, y) == 0) {
          continue;
        }
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
    // The bounds start inverted, so this holds only if some pixel had ink.
    if (right >= left) {
      out.width = right - left + 1;
      out.height = bottom - top + 1;
      // With left 0 and minx -2 the offset is -2; with left 3 and minx 3 it is 3, not 6.
      out.offsetX = left + std::min(minx, 0);
      out.offsetTop = TTF_FontAscent(font) - top;
      out.alpha.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
      for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
          out.alpha[static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) +
                    static_cast<std::size_t>(x)] = alphaAt(left + x, top + y);
        }
      }
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return true;
  }

 private:
  TTF_Font* FontAt(int pixelSize) {
    // Clamping before the lookup makes 600 share the entry of 512. A failed open is not cached, so
    // it is tried and logged again next time.
    pixelSize = std::clamp(pixelSize, 1, MAX_PIXEL_SIZE);
    auto found = fonts_.find(pixelSize);
    if (found != fonts_.end()) {
      return found->second;
    }
    TTF_Font* font = TTF_OpenFont(path_.c_str(), pixelSize);
    if (!font) {
      LogWarning("ui: cannot open " + path_ + " at size " + std::to_string(pixelSize) + ": " +
                 TTF_GetError());
      return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    fonts_.emplace(pixelSize, font);
    return font;
  }

  std::string path_;
  bool initialised_ = false;
  std::unordered_map<int, TTF_Font*> fonts_;
};

}  // namespace

std::unique_ptr<GlyphSource> OpenTtfGlyphSource(const std::string& path, std::string& error) {
  auto source = std::make_unique<TtfGlyphSource>(path);
  if (!source->Open(error)) {
    return nullptr;
  }
  return source;
}

}  // namespace engine
