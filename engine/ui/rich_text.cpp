/*
 * Turns colour markup into runs of single-coloured text, and parses hex colours. ParseRichText
 * decodes the text, collects everything that reads as a colour tag, marks the tags that pair up,
 * then walks the paired ones with a stack of colours to cut the runs. Unpaired tags are simply
 * passed over, which leaves their characters in the surrounding text.
 */
#include "engine/ui/rich_text.h"

#include "engine/ui/utf8.h"

namespace engine {
namespace {

int HexDigit(char32_t c) {
  if (c >= '0' && c <= '9') {
    return static_cast<int>(c - '0');
  }
  if (c >= 'a' && c <= 'f') {
    return static_cast<int>(c - 'a' + 10);
  }
  if (c >= 'A' && c <= 'F') {
    return static_cast<int>(c - 'A' + 10);
  }
  return -1;
}

template <class String>
std::optional<Color> ParseHex(const String& text) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
    return std::nullopt;
  }
  // Alpha starts at 1 and is overwritten only by the nine-character form. "#FF8000" fills three
  // channels: 1, 128/255 (about 0.5) and 0.
  float channels[4] = {1, 1, 1, 1};
  for (std::size_t k = 0; k * 2 + 1 < text.size(); ++k) {
    const int hi = HexDigit(static_cast<char32_t>(text[1 + k * 2]));
    const int lo = HexDigit(static_cast<char32_t>(text[2 + k * 2]));
    if (hi < 0 || lo < 0) {
      return std::nullopt;
    }
    channels[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return Color{channels[0], channels[1], channels[2], channels[3]};
}

struct Tag {
  std::size_t begin;  // index of '<'
  std::size_t end;    // one past '>'
  bool open;
  Color color;
  bool paired = false;
};

// Reads a tag starting at text[i] == '<'; nothing when it is not a colour tag.
std::optional<Tag> ReadTag(const std::u32string& text, std::size_t i) {
  const std::size_t close = text.find(U'>', i);
  if (close == std::u32string::npos) {
    return std::nullopt;
  }
  const std::u32string inside = text.substr(i + 1, close - i - 1);
  if (inside == U"/color") {
    return Tag{i, close + 1, false, {}};
  }
  const std::u32string prefix = U"color=";
  if (inside.compare(0, prefix.size(), prefix) != 0) {
    return std::nullopt;
  }
  std::u32string value = inside.substr(prefix.size());
  // The size check keeps a lone quote from counting as both the opening and the closing one.
  if (value.size() >= 2 && value.front() == U'"' && value.back() == U'"') {
    value = value.substr(1, value.size() - 2);
  }
  const auto color = ParseHex(value);
  if (!color) {
    return std::nullopt;
  }
  return Tag{i, close + 1, true, *color};
}

}  // namespace

std::optional<Color> ParseHexColor(std::string_view text) {
  return ParseHex(text);
}

std::vector<TextRun> ParseRichText(std::string_view utf8, const Color& base) {
  const std::u32string text = DecodeUtf8(utf8);
  std::vector<Tag> tags;
  for (std::size_t i = text.find(U'<'); i != std::u32string::npos; i = text.find(U'<', i + 1)) {
    if (auto tag = ReadTag(text, i)) {
      tags.push_back(*tag);
      // Resumes the search right after the tag. When ReadTag fails, the search moves on by one
      // character instead, so in "<<color=#FF0000>" the tag at index 1 is still found.
      i = tag->end - 1;
    }
  }
  // Pair closing tags with the nearest open one before them; the rest stay literal text.
  std::vector<std::size_t> stack;
  for (std::size_t t = 0; t < tags.size(); ++t) {
    if (tags[t].open) {
      // Open tags left on the stack at the end stay unpaired. In
      // "<color=#FF0000>a<color=#00FF00>b</color>" the closing tag takes the green one and the red
      // tag remains as text.
      stack.push_back(t);
    } else if (!stack.empty()) {
      tags[stack.back()].paired = true;
      tags[t].paired = true;
      stack.pop_back();
    }
  }

  std::vector<TextRun> runs;
  std::vector<Color> colors{base};
  auto emit = [&](std::size_t from, std::size_t to) {
    if (from >= to) {
      return;
    }
    if (!runs.empty() && runs.back().color == colors.back()) {
      runs.back().text.append(text, from, to - from);
    } else {
      runs.push_back({text.substr(from, to - from), colors.back()});
    }
  };
  std::size_t cursor = 0;
  for (const Tag& tag : tags) {
    if (!tag.paired) {
      // The cursor stays put, so the next emit includes this tag's characters.
      continue;
    }
    emit(cursor, tag.begin);
    cursor = tag.end;
    if (tag.open) {
      Color c = tag.color;
      // Multiplies by the base alpha, not the enclosing tag's, so nesting does not compound
      // transparency.
      c.a *= base.a;
      colors.push_back(c);
    } else {
      // Paired tags balance, so the base colour at the bottom is never popped and colors.back()
      // stays valid.
      colors.pop_back();
    }
  }
  emit(cursor, text.size());
  return runs;
}

}  // namespace engine
