/*
 * Checks how text with colour tags is split into runs, each a piece of decoded text with one
 * colour. A well-formed pair disappears from the text and colours what it encloses; anything else
 * has to come through letter for letter in the surrounding colour. The last test feeds
 * ParseHexColor directly, since its idea of a valid colour decides which tags count.
 */
#include "engine/ui/rich_text.h"

#include <gtest/gtest.h>

#include "engine/ui/utf8.h"

namespace engine {
namespace {

const Color WHITE{1, 1, 1, 1};
// Written as the same bytes over 255 as in the tag #42FF48, because the runs are compared for
// exact equality.
const Color GREEN{0x42 / 255.0f, 1.0f, 0x48 / 255.0f, 1.0f};

std::u32string Joined(const std::vector<TextRun>& runs) {
  std::u32string all;
  for (const TextRun& r : runs) {
    all += r.text;
  }
  return all;
}

TEST(RichText, ColourTagMakesAColouredRun) {
  const auto runs = ParseRichText("<color=#42FF48>레어 유물</color>를 획득하였습니다!", WHITE);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0], (TextRun{U"레어 유물", GREEN}));
  EXPECT_EQ(runs[1], (TextRun{U"를 획득하였습니다!", WHITE}));
}

TEST(RichText, NestedTagsAndAlpha) {
  const Color half{1, 1, 1, 0.5f};
  // The base alpha multiplies into each tag's own: red has none and gets 0.5, while blue's 0x80
  // gives 0.5 × 128 / 255. After the inner close, "d" goes back to red, not to the base colour.
  const auto runs = ParseRichText("a<color=#ff0000>b<color=#0000ff80>c</color>d</color>e", half);
  ASSERT_EQ(runs.size(), 5u);
  EXPECT_EQ(Joined(runs), U"abcde");
  EXPECT_EQ(runs[1].color, (Color{1, 0, 0, 0.5f}));
  EXPECT_EQ(runs[2].color.b, 1.0f);
  EXPECT_NEAR(runs[2].color.a, 0.5f * 128 / 255.0f, 1e-6f);
  EXPECT_EQ(runs[3].color, (Color{1, 0, 0, 0.5f}));
  EXPECT_EQ(runs[4].color, half);
}

TEST(RichText, BrokenMarkupStaysAsPlainText) {
  const char* cases[] = {
      "<color=#ff0000>unclosed",
      "stray</color> close",
      "<b>bold</b> is not ours",
      "<color=#ff00>short</color>",
      "<color=#gg0000>bad digits</color>",
      "<color=red>named</color>",
      "<color=#ff0000 never ends",
      "<<color=#ff0000>",
      "",
  };
  for (const char* text : cases) {
    const auto runs = ParseRichText(text, WHITE);
    // Joining the runs first leaves the parser free to cut broken markup into several pieces, as
    // long as no character is lost.
    EXPECT_EQ(Joined(runs), DecodeUtf8(text)) << text;
    for (const TextRun& r : runs) {
      EXPECT_EQ(r.color, WHITE) << text;
    }
  }
}

TEST(RichText, OnlyTheWellMadePairIsMarkup) {
  // The outer tag is never closed: it stays literal, the inner pair still colours.
  const auto runs = ParseRichText("<color=#ff0000>x<color=#00ff00>y</color>z", WHITE);
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].text, U"<color=#ff0000>x");
  EXPECT_EQ(runs[1], (TextRun{U"y", Color{0, 1, 0, 1}}));
  EXPECT_EQ(runs[2].text, U"z");

  // A bad colour inside a good pair: the bad tag is text, its close belongs to the good one.
  const auto mixed = ParseRichText("<color=#0000ff>a<color=#xyz>b</color>", WHITE);
  ASSERT_EQ(mixed.size(), 1u);
  EXPECT_EQ(mixed[0].text, U"a<color=#xyz>b");
  EXPECT_EQ(mixed[0].color, (Color{0, 0, 1, 1}));
}

TEST(RichText, HexColours) {
  EXPECT_EQ(ParseHexColor("#FFFFFF"), (Color{1, 1, 1, 1}));
  // Black with zero alpha must still count as a parsed colour, distinct from the empty result of
  // the refusals below: a missing #, five digits and seven digits.
  EXPECT_EQ(ParseHexColor("#00000000"), (Color{0, 0, 0, 0}));
  EXPECT_FALSE(ParseHexColor("FFFFFF"));
  EXPECT_FALSE(ParseHexColor("#FFFFF"));
  EXPECT_FALSE(ParseHexColor("#FFFFFFF"));
}

}  // namespace
}  // namespace engine
