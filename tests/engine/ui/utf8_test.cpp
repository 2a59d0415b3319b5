/*
 * Pins UTF-8 decoding and encoding: valid text of one to four bytes per character round-trips, and
 * malformed input yields U+FFFD instead of an error.
 */
#include "engine/ui/utf8.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Utf8, DecodesKoreanAndLatinAndRoundTrips) {
  const std::string text = "골드 12 é €😀";
  const std::u32string decoded = DecodeUtf8(text);
  EXPECT_EQ(decoded, U"골드 12 é €😀");
  EXPECT_EQ(EncodeUtf8(decoded), text);
}

TEST(Utf8, BrokenBytesBecomeReplacementCharacters) {
  struct Case {
    std::string bytes;
    std::u32string expected;
  };
  // One U+FFFD stands for each bad byte, not for each broken sequence, and good bytes after it
  // survive.
  const Case cases[] = {
      {"a\x80"
       "b",
       U"a\uFFFDb"},                                      // stray continuation byte
      {"\xEA\xB3", U"\uFFFD\uFFFD"},                      // truncated 3-byte sequence
      {"\xC0\xAF", U"\uFFFD\uFFFD"},                      // overlong '/'
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},            // UTF-16 surrogate
      {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
      {"\xFF"
       "x",
       U"\uFFFDx"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeUtf8(c.bytes), c.expected) << c.bytes;
  }
  // A lone surrogate has no UTF-8 form, so it encodes as U+FFFD, the bytes EF BF BD.
  EXPECT_EQ(EncodeUtf8(std::u32string(1, char32_t{0xD800})), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace engine
