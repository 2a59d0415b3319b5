/*
 * Turns a preference list of font families into the path of an installed font file. FindFont loads
 * a fontconfig configuration, tries the candidates in order through Match and stops at the first
 * that yields a path, so an empty path means "try the next". The configuration is released before
 * the outcome is judged, and a failed search ends with an error text instead of a path.
 */
#include "engine/ui/font_locator.h"

#include <fontconfig/fontconfig.h>

#include <filesystem>

namespace engine {
namespace {

// One font can carry several family names, for example in different languages, so each index is
// tried until fontconfig has no more. The comparison is exact, case included.
bool SameFamily(FcPattern* font, const std::string& family) {
  FcChar8* value = nullptr;
  for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &value) == FcResultMatch; ++i) {
    if (family == reinterpret_cast<const char*>(value)) {
      return true;
    }
  }
  return false;
}

std::string Match(FcConfig* config, const FontCandidate& candidate) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY,
                     reinterpret_cast<const FcChar8*>(candidate.family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, candidate.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  // Both substitutions have to come before FcFontMatch, which expects a pattern with the
  // configuration's rules and the defaults already applied.
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* font = FcFontMatch(config, pattern, &result);
  std::string path;
  if (font && result == FcResultMatch && SameFamily(font, candidate.family)) {
    int weight = 0;
    // If no integer weight can be read, weight stays 0 and a bold request is turned down.
    FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
    FcChar8* file = nullptr;
    // A bold request answered by a regular face is not what was asked for.
    const bool weightOk = !candidate.bold || weight >= FC_WEIGHT_DEMIBOLD;
    if (weightOk && FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch) {
      // With an error code the check returns false on a filesystem error instead of throwing past
      // the destroy calls below.
      std::error_code ec;
      if (std::filesystem::is_regular_file(reinterpret_cast<const char*>(file), ec)) {
        // The file string belongs to the font pattern, so it is copied before that pattern is
        // destroyed.
        path = reinterpret_cast<const char*>(file);
      }
    }
  }
  if (font) {
    FcPatternDestroy(font);
  }
  FcPatternDestroy(pattern);
  return path;
}

}  // namespace

const std::vector<FontCandidate>& DefaultUiFonts() {
  static const std::vector<FontCandidate> fonts{
      {"NanumSquareRound", true}, {"NanumGothic", true}, {"NanumGothic", false}};
  return fonts;
}

FontLookup FindFont(const std::vector<FontCandidate>& candidates) {
  FontLookup lookup;
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) {
    lookup.error = "fontconfig could not be initialised, so no font for the UI can be found";
    return lookup;
  }
  for (const FontCandidate& candidate : candidates) {
    lookup.path = Match(config, candidate);
    if (lookup.Found()) {
      lookup.family = candidate.family;
      break;
    }
  }
  FcConfigDestroy(config);
  if (!lookup.Found()) {
    std::string tried;
    for (const FontCandidate& c : candidates) {
      if (!tried.empty()) {
        tried += ", ";
      }
      tried += c.family + (c.bold ? " Bold" : "");
    }
    lookup.error = "no font for the UI text was found (tried " + tried +
                   "); install the Debian package fonts-nanum";
  }
  return lookup;
}

}  // namespace engine
