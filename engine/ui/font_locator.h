#pragma once

#include <string>
#include <vector>

namespace engine {

/// A font family to look for, with its weight.
struct FontCandidate {
  std::string family;
  bool bold = false;
};

/// The families the UI looks for, best first: NanumSquareRound, NanumGothic Bold,
/// NanumGothic.
const std::vector<FontCandidate>& DefaultUiFonts();

struct FontLookup {
  std::string path;    ///< font file; empty when nothing was found
  std::string family;  ///< the family that matched
  std::string error;   ///< why nothing was found, naming every family tried
  bool Found() const { return !path.empty(); }
};

/// Where a browser build keeps the fonts packed with it: FAMILY-Bold.ttf or FAMILY-Regular.ttf.
/// The environment variable of the same name may name another folder (the unit tests under
/// node, which see the host's files).
inline constexpr const char* PACKED_FONT_DIR = "/fonts";

/// Asks fontconfig for the first candidate that is installed. Fontconfig substitutes a
/// default when a family is missing, so a match counts only when its family is the one
/// asked for and its file exists. A browser has no fontconfig: there the first candidate
/// packed in PACKED_FONT_DIR is found.
FontLookup FindFont(const std::vector<FontCandidate>& candidates = DefaultUiFonts());

}  // namespace engine
