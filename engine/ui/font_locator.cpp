/*
 * Resolves an ordered list of font candidates to the path of a font file. The platform decides at
 * compile time which FindFont exists: under Emscripten it tests for files with built names in one
 * folder, elsewhere Match puts each candidate to fontconfig and checks the answer. Both stop at
 * the first hit, and otherwise leave the path empty and set an error, which names the tried
 * families except when fontconfig cannot start.
 */
#include "engine/ui/font_locator.h"

#include <cstdlib>
#include <filesystem>

#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

namespace engine {
namespace {

std::string TriedFamilies(const std::vector<FontCandidate>& candidates) {
  std::string tried;
  for (const FontCandidate& c : candidates) {
    if (!tried.empty()) {
      tried += ", ";
    }
    tried += c.family + (c.bold ? " Bold" : "");
  }
  return tried;
}

#ifndef __EMSCRIPTEN__

// A font can carry several family names, so they are compared in turn until fontconfig reports no
// further index. The comparison is exact, including case.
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
  // Both substitutions must run before FcFontMatch, which expects a pattern completed by them.
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* font = FcFontMatch(config, pattern, &result);
  std::string path;
  if (font && result == FcResultMatch && SameFamily(font, candidate.family)) {
    // Stays 0 when the font gives no integer weight, which then fails a bold request; a regular
    // request takes any weight.
    int weight = 0;
    FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
    FcChar8* file = nullptr;
    // A bold request answered by a regular face is not what was asked for.
    const bool weightOk = !candidate.bold || weight >= FC_WEIGHT_DEMIBOLD;
    if (weightOk && FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch) {
      std::error_code ec;
      if (std::filesystem::is_regular_file(reinterpret_cast<const char*>(file), ec)) {
        // Copied, because the file pointer belongs to the font pattern, which is destroyed below.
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
#endif

}  // namespace

const std::vector<FontCandidate>& DefaultUiFonts() {
  static const std::vector<FontCandidate> fonts{
      {"NanumSquareRound", true}, {"NanumGothic", true}, {"NanumGothic", false}};
  return fonts;
}

#ifdef __EMSCRIPTEN__
FontLookup FindFont(const std::vector<FontCandidate>& candidates) {
  FontLookup lookup;
  const char* dirVariable = std::getenv("PACKED_FONT_DIR");
  // An unset or empty variable selects the built-in folder.
  const std::string dir =
      dirVariable != nullptr && dirVariable[0] != '\0' ? dirVariable : PACKED_FONT_DIR;
  for (const FontCandidate& candidate : candidates) {
    // NanumGothic with bold set gives NanumGothic-Bold.ttf in that folder.
    const std::filesystem::path file =
        std::filesystem::path(dir) /
        (candidate.family + (candidate.bold ? "-Bold" : "-Regular") + ".ttf");
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) {
      lookup.path = file.string();
      lookup.family = candidate.family;
      return lookup;
    }
  }
  lookup.error =
      "no font for the UI text is packed in " + dir + " (tried " + TriedFamilies(candidates) + ")";
  return lookup;
}
#else
FontLookup FindFont(const std::vector<FontCandidate>& candidates) {
  FontLookup lookup;
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) {
    lookup.error = "fontconfig could not be initialised, so no font for the UI can be found";
    return lookup;
  }
  for (const FontCandidate& candidate : candidates) {
    // A failed match yields an empty path, so Found() is false and the next candidate gets its
    // turn.
    lookup.path = Match(config, candidate);
    if (lookup.Found()) {
      lookup.family = candidate.family;
      break;
    }
  }
  FcConfigDestroy(config);
  if (!lookup.Found()) {
    lookup.error = "no font for the UI text was found (tried " + TriedFamilies(candidates) +
                   "); install the Debian package fonts-nanum";
  }
  return lookup;
}
#endif

}  // namespace engine
