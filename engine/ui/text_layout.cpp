/*
 * Places the glyphs of a text in a box, wrapping, aligning and, on request, shrinking it.
 * LayoutText obtains coloured runs and hands them to LayoutOnce, which flattens them into one
 * character list, splits that into lines and emits a quad for each visible glyph. Quads refer to
 * places in the shared atlas, so the atlas generation is compared afterwards and the layout
 * repeated if it changed. LayoutTextToFit calls LayoutText with falling sizes until the block fits
 * or the smallest size is reached.
 */
#include "engine/ui/text_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/rich_text.h"
#include "engine/ui/utf8.h"

namespace engine {
namespace {

struct Char {
  char32_t cp;
  Color color;
  Glyph glyph;
};

struct Line {
  std::size_t begin, end;  // [begin, end) in the character list
  float width;             // without trailing spaces
};

bool IsSpace(char32_t c) {
  return c == U' ' || c == U'\t' || c == 0x3000;
}

float WidthOf(const std::vector<Char>& chars, std::size_t begin, std::size_t end) {
  // Trailing spaces are left out so that they do not push centred or right-aligned lines off their
  // place.
  while (end > begin && IsSpace(chars[end - 1].cp)) {
    --end;
  }
  float w = 0;
  for (std::size_t i = begin; i < end; ++i) {
    w += chars[i].glyph.advance;
  }
  return w;
}

// Greedy wrapping of one paragraph [begin, end).
void WrapParagraph(const std::vector<Char>& chars, std::size_t begin, std::size_t end,
                   float maxWidth, bool wrap, std::vector<Line>& lines) {
  std::size_t lineStart = begin;
  std::size_t lastBreak = begin;  // first character after the last space of this line
  float width = 0;
  for (std::size_t i = begin; i < end; ++i) {
    const float advance = chars[i].glyph.advance;
    // A space never starts a new line; it may hang past the edge. Requiring i > lineStart puts at
    // least one character on each wrapped line, even in a box narrower than a glyph.
    if (wrap && !IsSpace(chars[i].cp) && i > lineStart && width + advance > maxWidth) {
      // Cuts after the last space, or inside the word when the line has none. With advances of 10
      // and a width of 50, "aaa bbb" overflows at the second b: the cut is at index 4, the first
      // line measures 30 and the next starts with the first b.
      const std::size_t cut = lastBreak > lineStart ? lastBreak : i;
      lines.push_back({lineStart, cut, WidthOf(chars, lineStart, cut)});
      lineStart = cut;
      lastBreak = cut;
      width = 0;
      // Characters between the cut and i have already been passed, so their advances are counted
      // again for the new line.
      for (std::size_t k = lineStart; k < i; ++k) {
        width += chars[k].glyph.advance;
      }
    }
    width += advance;
    if (IsSpace(chars[i].cp)) {
      lastBreak = i + 1;
    }
  }
  lines.push_back({lineStart, end, WidthOf(chars, lineStart, end)});
}

TextLayout LayoutOnce(const std::vector<TextRun>& runs, const TextStyle& style, const Rect& box,
                      GlyphAtlas& atlas) {
  TextLayout layout;
  // Read before any glyph is fetched, so that a clearing of the atlas during this layout shows up
  // as a difference in LayoutText.
  layout.atlasGeneration = atlas.Generation();
  // Each size is rasterised apart: a size no screen needs would only fill memory.
  const int size = std::clamp(style.fontSize, 1, MAX_PIXEL_SIZE);
  std::vector<Char> chars;
  for (const TextRun& run : runs) {
    for (char32_t cp : run.text) {
      // A newline stays in the list to mark the paragraph's end, but needs no glyph.
      chars.push_back({cp, run.color, cp == U'\n' ? Glyph{} : atlas.Get(size, cp)});
    }
  }
  std::vector<Line> lines;
  std::size_t paragraph = 0;
  // Runs one step past the last character to close the final paragraph. A text ending in a newline
  // therefore gets an empty last line.
  for (std::size_t i = 0; i <= chars.size(); ++i) {
    if (i == chars.size() || chars[i].cp == U'\n') {
      WrapParagraph(chars, paragraph, i, box.width, style.wrap, lines);
      paragraph = i + 1;
    }
  }
  // The loop above makes one empty line even for an empty text; dropping it gives a line count and
  // height of 0.
  if (chars.empty()) {
    lines.clear();
  }

  const FontMetrics m = atlas.Metrics(size);
  const float lineHeight =
      std::round(static_cast<float>(m.lineSkip) *
                 (std::isfinite(style.lineSpacing) ? style.lineSpacing : 1.0f));
  const float fontHeight = static_cast<float>(m.ascent + m.descent);
  layout.lineCount = static_cast<int>(lines.size());
  const float blockHeight =
      lines.empty() ? 0.0f : fontHeight + lineHeight * static_cast<float>(lines.size() - 1);
  float blockTop = box.y + box.height;
  if (style.vertical == VerticalAlign::Middle) {
    // The y axis points up, so this is the upper edge of the centred block: a block of 136 in a
    // box of 200 has its top at 168, leaving 32 on either side.
    blockTop = box.y + (box.height + blockHeight) * 0.5f;
  }
  if (style.vertical == VerticalAlign::Bottom) {
    blockTop = box.y + blockHeight;
  }
  // The block top and each line's starting pen are rounded to whole pixels.
  blockTop = std::round(blockTop);

  float widest = 0;
  for (std::size_t l = 0; l < lines.size(); ++l) {
    const Line& line = lines[l];
    widest = std::max(widest, line.width);
    float pen = box.x;
    if (style.horizontal == HorizontalAlign::Center) {
      pen += (box.width - line.width) * 0.5f;
    }
    if (style.horizontal == HorizontalAlign::Right) {
      pen += box.width - line.width;
    }
    pen = std::round(pen);
    const float baseline =
        blockTop - static_cast<float>(m.ascent) - lineHeight * static_cast<float>(l);
    for (std::size_t i = line.begin; i < line.end; ++i) {
      const Glyph& g = chars[i].glyph;
      // Glyphs without a bitmap, such as spaces, get no quad but still advance the pen.
      if (g.width > 0) {
        const float top = baseline + static_cast<float>(g.offsetTop);
        // offsetTop leads to the glyph's upper edge, while Rect wants the lower left corner, hence
        // the subtraction of the height.
        layout.quads.push_back(
            {{pen + static_cast<float>(g.offsetX), top - static_cast<float>(g.height),
              static_cast<float>(g.width), static_cast<float>(g.height)},
             g,
             chars[i].color});
      }
      pen += g.advance;
    }
  }
  layout.size = {widest, blockHeight};
  return layout;
}

}  // namespace

TextLayout LayoutText(std::string_view utf8, const TextStyle& style, const Rect& box,
                      GlyphAtlas& atlas) {
  const std::vector<TextRun> runs = style.richText
                                        ? ParseRichText(utf8, style.color)
                                        : std::vector<TextRun>{{DecodeUtf8(utf8), style.color}};
  TextLayout layout = LayoutOnce(runs, style, box, atlas);
  // The atlas was cleared part-way: the early glyphs moved, so lay out once more.
  if (layout.atlasGeneration != atlas.Generation()) {
    layout = LayoutOnce(runs, style, box, atlas);
  }
  return layout;
}

TextLayout LayoutTextToFit(std::string_view utf8, const TextStyle& style, const Rect& box,
                           GlyphAtlas& atlas, int minFontSize, int* usedFontSize) {
  TextStyle fitted = style;
  // The floor never exceeds the requested size, so a large minFontSize cannot enlarge the text.
  const int floor = std::clamp(minFontSize, 1, std::max(style.fontSize, 1));
  TextLayout layout = LayoutText(utf8, fitted, box, atlas);
  // Lines of glyphs scale with the size, so one ratio nearly fits at once; the loop trims the
  // rounding (at most a few more layouts, each at least one size smaller).
  while (fitted.fontSize > floor &&
         (layout.size.x > box.width + 0.5f || layout.size.y > box.height + 0.5f)) {
    // The tighter direction decides. Text 300 wide in a box of 200 at size 40 gives 26.67, floored
    // to 26.
    const float ratio = std::min(layout.size.x > 0 ? box.width / layout.size.x : 1.0f,
                                 layout.size.y > 0 ? box.height / layout.size.y : 1.0f);
    const int next = static_cast<int>(std::floor(static_cast<float>(fitted.fontSize) * ratio));
    // The upper bound forces a smaller size each round, so the loop ends; the loop condition keeps
    // it from falling below the floor.
    fitted.fontSize = std::clamp(next, floor, fitted.fontSize - 1);
    layout = LayoutText(utf8, fitted, box, atlas);
  }
  if (usedFontSize) {
    *usedFontSize = fitted.fontSize;
  }
  return layout;
}

}  // namespace engine
