/*
 * Tests text drawing from finding a font file to placing coloured quads. The font and glyph source
 * tests work on a real Nanum font, so they need one the locator can find. The layout tests run on
 * a fake monospaced source, which lets each expected width be added up by hand. Within a layout
 * test one atlas serves all calls, so a glyph laid out earlier is already cached later, and the
 * counts depend on that order.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/font_locator.h"
#include "engine/ui/glyph_atlas.h"
#include "engine/ui/text_layout.h"
#include "fake_glyph_source.h"

namespace engine {
namespace {

TEST(FontLocator, FindsANanumFontOrSaysWhatIsMissing) {
  const FontLookup found = FindFont();
  ASSERT_TRUE(found.Found()) << found.error;
  EXPECT_EQ(found.family, "NanumSquareRound");
#ifdef __EMSCRIPTEN__
  // A page packs only the face it draws with.
  const FontLookup unpacked = FindFont({{"NanumGothic", true}});
  EXPECT_FALSE(unpacked.Found());
  EXPECT_NE(unpacked.error.find("NanumGothic Bold"), std::string::npos) << unpacked.error;
  return;
#endif

  // Candidates are tried in order: the unknown family is passed over and the bold face of the
  // second is taken.
  const FontLookup gothic = FindFont({{"NoSuchFamilyAnywhere", false}, {"NanumGothic", true}});
  ASSERT_TRUE(gothic.Found());
  EXPECT_NE(gothic.path.find("NanumGothicBold"), std::string::npos) << gothic.path;

  // With no candidate left, the message has to name both the family sought and the package to
  // install.
  const FontLookup missing = FindFont({{"NoSuchFamilyAnywhere", false}});
  EXPECT_FALSE(missing.Found());
  EXPECT_NE(missing.error.find("NoSuchFamilyAnywhere"), std::string::npos);
  EXPECT_NE(missing.error.find("fonts-nanum"), std::string::npos);
}

TEST(GlyphSource, UnreadableFontFileIsAnError) {
  std::string error;
  // Failure comes back as a null source, with the path in the message.
  EXPECT_EQ(OpenTtfGlyphSource("/nonexistent/font.ttf", error), nullptr);
  EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos);
}

TEST(GlyphSource, RendersKoreanAndLatinGlyphs) {
  const FontLookup font = FindFont();
  ASSERT_TRUE(font.Found()) << font.error;
  std::string error;
  auto source = OpenTtfGlyphSource(font.path, error);
  ASSERT_NE(source, nullptr) << error;
  const FontMetrics m = source->Metrics(32);
  EXPECT_GT(m.ascent, 20);
  EXPECT_GT(m.lineSkip, m.ascent);
  for (char32_t cp : {U'골', U'A', U'g', U'7'}) {
    GlyphBitmap b;
    ASSERT_TRUE(source->Render(32, cp, b));
    EXPECT_GT(b.width, 5);
    EXPECT_GT(b.height, 5);
    EXPECT_GT(b.advance, 5);
    // Requires nearly solid ink somewhere, so a bitmap of faint edges does not pass.
    EXPECT_GT(*std::max_element(b.alpha.begin(), b.alpha.end()), 200);
    EXPECT_LE(b.offsetTop, m.ascent + 2);
  }
  GlyphBitmap g;
  source->Render(32, U'g', g);
  // offsetTop counts up from the baseline, so offsetTop - height is the bottom edge of the ink: a
  // top of 17 and a height of 23 give -6.
  EXPECT_LT(g.offsetTop - g.height, 0) << "the descender of g reaches below the baseline";
  GlyphBitmap space;
  ASSERT_TRUE(source->Render(32, U' ', space));
  EXPECT_EQ(space.width, 0);
  EXPECT_GT(space.advance, 0);
}

class TextLayoutTest : public ::testing::Test {
 protected:
  // Declared before the atlas, which is constructed from it; members initialise in declaration
  // order. The atlas is 256 wide, starts 64 high and may grow to 256.
  testing::FakeGlyphSource source;
  GlyphAtlas atlas{source, 256, 64, 256};
  TextStyle style;
  TextLayoutTest() { style.fontSize = 10; }
};

TEST_F(TextLayoutTest, ChangingANumberEveryFrameOnlyRasterisesNewDigits) {
  // The numbers 1000 to 1499 use all ten digits, so 500 layouts need ten glyphs.
  for (int frame = 0; frame < 500; ++frame) {
    LayoutText(std::to_string(1000 + frame), style, {0, 0, 1000, 100}, atlas);
  }
  EXPECT_EQ(atlas.RasterizedCount(), 10u);
  for (const auto& [key, count] : source.renders) {
    EXPECT_EQ(count, 1);
  }
  const auto version = atlas.Version();
  LayoutText("1234", style, {0, 0, 1000, 100}, atlas);
  EXPECT_EQ(atlas.Version(), version) << "no upload is due for known glyphs";
  style.fontSize = 20;
  LayoutText("1", style, {0, 0, 1000, 100}, atlas);
  EXPECT_EQ(atlas.RasterizedCount(), 11u) << "another size is another glyph";
}

TEST_F(TextLayoutTest, ShrinkToFitSetsATooWideTextSmallerDownToTheFloor) {
  style.wrap = false;
  int used = 0;
  // Ten glyphs at size s are 10 * s wide, so 60 allows size 6. With a floor of 8 the text stays 80
  // wide and overflows.
  TextLayout l = LayoutTextToFit("1999999999", style, {0, 0, 60, 100}, atlas, 1, &used);
  EXPECT_EQ(used, 6);
  EXPECT_LE(l.size.x, 60.0f);
  l = LayoutTextToFit("1999999999", style, {0, 0, 60, 100}, atlas, 8, &used);
  EXPECT_EQ(used, 8) << "never below the floor";
  EXPECT_GT(l.size.x, 60.0f);
  LayoutTextToFit("199", style, {0, 0, 60, 100}, atlas, 1, &used);
  EXPECT_EQ(used, 10) << "a text that fits keeps its size";
  // At size 10 the text is 20 wide, which fits, but 8 + 2 = 10 high, so here the height forces the
  // smaller size.
  l = LayoutTextToFit("19", style, {0, 0, 60, 6}, atlas, 1, &used);
  EXPECT_LT(used, 10) << "a box too low shrinks it too";
  EXPECT_LE(l.size.y, 6.5f);
}

TEST_F(TextLayoutTest, WrapsAtSpacesAndInsideLongWords) {
  // Each glyph advances 10, a space 5; the box is 60 wide.
  TextLayout l = LayoutText("ab cd efgh", style, {0, 0, 60, 100}, atlas);
  EXPECT_EQ(l.lineCount, 2);  // "ab cd" is 45, adding " efgh" needs 90
  EXPECT_FLOAT_EQ(l.size.x, 45);
  EXPECT_EQ(l.quads.size(), 8u) << "spaces draw nothing, every letter is drawn";

  // Without a space the word itself is broken: six glyphs fill the 60 exactly and stay on the
  // line, four move down.
  l = LayoutText("abcdefghij", style, {0, 0, 60, 100}, atlas);
  EXPECT_EQ(l.lineCount, 2);
  EXPECT_EQ(l.quads.size(), 10u);
  EXPECT_FLOAT_EQ(l.size.x, 60);

  // The empty line between the two breaks counts, so the height is 10 + 2 * 12 = 34.
  l = LayoutText("a\n\nb", style, {0, 0, 60, 100}, atlas);
  EXPECT_EQ(l.lineCount, 3);
  EXPECT_FLOAT_EQ(l.size.y, 10 + 2 * 12) << "font height plus two line distances";

  style.wrap = false;
  EXPECT_EQ(LayoutText("abcdefghij", style, {0, 0, 60, 100}, atlas).lineCount, 1);
  EXPECT_EQ(LayoutText("", style, {0, 0, 60, 100}, atlas).lineCount, 0);
}

TEST_F(TextLayoutTest, AlignmentPlacesTheBlockInTheBox) {
  const Rect box{100, 200, 100, 50};
  struct Case {
    HorizontalAlign h;
    VerticalAlign v;
    float left, top;
  };
  // "ab" is 20 wide and 10 high (ascent 8 + descent 2); ink tops sit at the ascent line.
  const Case cases[] = {{HorizontalAlign::Left, VerticalAlign::Top, 100, 250},
                        {HorizontalAlign::Center, VerticalAlign::Middle, 140, 230},
                        {HorizontalAlign::Right, VerticalAlign::Bottom, 180, 210}};
  // Y grows upwards, so the box top is 200 + 50 = 250. Centred, the left edge is 100 + (100 - 20)
  // / 2 = 140 and the block top 200 + (50 + 10) / 2 = 230.
  for (const Case& c : cases) {
    style.horizontal = c.h;
    style.vertical = c.v;
    const TextLayout l = LayoutText("ab", style, box, atlas);
    ASSERT_EQ(l.quads.size(), 2u);
    EXPECT_FLOAT_EQ(l.quads[0].rect.x, c.left);
    // The ink is 8 high and its top is 8 above the baseline, which is 8 below the block top.
    EXPECT_FLOAT_EQ(l.quads[0].rect.y + l.quads[0].rect.height, c.top);
    EXPECT_FLOAT_EQ(l.quads[1].rect.x, c.left + 10);
  }
}

TEST_F(TextLayoutTest, RichTextColoursQuadsAndPlainModeShowsTags) {
  style.color = {1, 1, 1, 1};
  TextLayout l = LayoutText("a<color=#ff0000>b</color>", style, {0, 0, 1000, 100}, atlas);
  ASSERT_EQ(l.quads.size(), 2u);
  EXPECT_EQ(l.quads[0].color, (Color{1, 1, 1, 1}));
  EXPECT_EQ(l.quads[1].color, (Color{1, 0, 0, 1}));
  // As plain text the tags are drawn too: 15 characters for the opening one, 8 for the closing
  // one, plus a and b make 25.
  style.richText = false;
  EXPECT_EQ(LayoutText("a<color=#ff0000>b</color>", style, {0, 0, 1000, 100}, atlas).quads.size(),
            25u);
}

TEST_F(TextLayoutTest, AFullAtlasGrowsThenStartsAfresh) {
  std::u32string many;
  for (char32_t c = 0xAC00; c < 0xAC00 + 40; ++c) {
    many.push_back(c);
  }
  // 9-pixel cells, 28 per 256-wide shelf: 40 glyphs need two shelves of a 64-high atlas.
  std::string utf8;
  // These code points take three UTF-8 bytes each; 0xAC00 becomes EA B0 80.
  for (char32_t c : many) {
    utf8 += static_cast<char>(0xE0 | (c >> 12));
    utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    utf8 += static_cast<char>(0x80 | (c & 0x3F));
  }
  // Thirty sizes of 40 glyphs make 1200 different glyphs, more than the atlas holds even at full
  // height.
  for (int size = 10; size < 40; ++size) {
    style.fontSize = size;
    const TextLayout l = LayoutText(utf8, style, {0, 0, 100000, 100}, atlas);
    // A restart in the middle of a layout must not lose quads or leave any that belong to the
    // previous generation.
    EXPECT_EQ(l.quads.size(), 40u);
    EXPECT_EQ(l.atlasGeneration, atlas.Generation());
  }
  EXPECT_EQ(atlas.Height(), 256) << "grew to its limit";
  EXPECT_GT(atlas.Generation(), 1u) << "then started afresh";
}

}  // namespace
}  // namespace engine
