#pragma once

#include <string>
#include <string_view>

namespace engine {

inline constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;

/// Decodes UTF-8. Every byte that does not start a valid sequence (stray continuation
/// bytes, overlong forms, surrogates, values above U+10FFFF, truncated sequences) becomes
/// one U+FFFD, so nothing is silently dropped and decoding never fails.
std::u32string DecodeUtf8(std::string_view text);

/// Encodes code points as UTF-8; invalid code points are written as U+FFFD.
std::string EncodeUtf8(std::u32string_view text);
void AppendUtf8(std::string& out, char32_t codepoint);

}  // namespace engine
