/*
 * Turns sweep texts such as "a.b=1,2" into a grid of data variants, and those into folders on disk
 * that battles can read. ParseFieldSweep yields a parsed path with at least one value, and
 * VariantGrid relies on that when it combines the sweeps with the base folders. The grid is built
 * in memory; VariantFolders::Make does the disk work, one variant at a time. The folders it
 * creates go away with their VariantFolders object, so that object must outlive the battles
 * reading them.
 */
#include "app/simulate/data_variants.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace app {
namespace {

namespace fs = std::filesystem;

// The values of "V1,V2,..." split at the commas outside brackets, braces and quotes.
std::vector<std::string> SplitValues(const std::string& text) {
  std::vector<std::string> values;
  std::string current;
  int depth = 0;
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (quoted) {
      // A backslash takes the next character along with it, so an escaped quote does not end the
      // text.
      if (c == '\\' && i + 1 < text.size()) {
        current += c;
        c = text[++i];
      } else if (c == '"') {
        quoted = false;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == '[' || c == '{') {
      ++depth;
    } else if ((c == ']' || c == '}') && depth > 0) {
      // The depth stays at zero or above: a stray closing bracket is kept as a plain character. A
      // negative depth would stop the later commas from splitting.
      --depth;
    } else if (c == ',' && depth == 0) {
      values.push_back(current);
      current.clear();
      continue;
    }
    current += c;
  }
  // The last value has no comma after it. "1,[2,3]" gives "1" and "[2,3]"; "1," gives "1" and an
  // empty value, which ParseFieldSweep refuses.
  values.push_back(current);
  return values;
}

// "components[0].health" -> "health"; "curve.keys[2][1]" -> "keys[2][1]".
std::string LastKey(const std::string& place) {
  const std::size_t dot = place.rfind('.');
  return dot == std::string::npos ? place : place.substr(dot + 1);
}

}  // namespace

bool ParseFieldSweep(const std::string& text, FieldSweep& sweep, std::string& error) {
  const std::size_t equals = text.find('=');
  if (equals == std::string::npos || equals + 1 == text.size()) {
    error = "--set needs PATH=V1,V2,... (got '" + text + "')";
    return false;
  }
  sweep.pathText = text.substr(0, equals);
  if (!engine::ParseDataFieldPath(sweep.pathText, sweep.path, error)) {
    error = "--set: " + error;
    return false;
  }
  sweep.values = SplitValues(text.substr(equals + 1));
  for (const std::string& value : sweep.values) {
    if (value.empty()) {
      error = "--set " + sweep.pathText + ": a value is empty (" + text.substr(equals + 1) + ")";
      return false;
    }
  }
  return true;
}

// Kept whole: the grid's axes in order, with their labels and caps.
// NOLINTNEXTLINE(readability-function-cognitive-complexity)
bool VariantGrid(const std::vector<std::string>& baseDirs, bool nameFolders,
                 const std::vector<FieldSweep>& sweeps, std::vector<DataVariant>& variants,
                 std::string& error) {
  std::size_t count = baseDirs.size();
  for (const FieldSweep& sweep : sweeps) {
    // Dividing first keeps the product from overflowing. With 334 variants so far and 3 values,
    // 1000 / 3 is 333, so the grid is refused before it reaches 1002. A sweep without values would
    // divide by zero.
    if (count > MAX_VARIANTS / sweep.values.size()) {
      count = MAX_VARIANTS + 1;
      break;
    }
    count *= sweep.values.size();
  }
  if (count > MAX_VARIANTS) {
    error = "simulate runs at most " + std::to_string(MAX_VARIANTS) +
            " variants at once; split the sweep";
    return false;
  }
  for (std::size_t s = 0; s < sweeps.size(); ++s) {
    for (std::size_t t = 0; t < s; ++t) {
      // The parsed paths are compared, not the texts as written, so two spellings of one field
      // still count as the same.
      if (sweeps[s].path.file == sweeps[t].path.file &&
          sweeps[s].path.place == sweeps[t].path.place) {
        error = "--set " + sweeps[s].pathText + " is given twice; list all its values in one";
        return false;
      }
    }
  }
  std::vector<std::string> names;
  std::map<std::string, int> uses;
  for (const FieldSweep& sweep : sweeps) {
    names.push_back(LastKey(sweep.path.place));
    ++uses[names.back()];
  }
  for (std::size_t s = 0; s < sweeps.size(); ++s) {
    if (uses[names[s]] > 1) {
      names[s] = sweeps[s].pathText;
    }
  }
  variants.clear();
  const bool named = nameFolders || baseDirs.size() > 1;
  for (const std::string& dir : baseDirs) {
    // Counting through the grid with the last sweep's value changing fastest.
    std::vector<std::size_t> at(sweeps.size(), 0);
    for (;;) {
      DataVariant variant;
      variant.baseDir = dir;
      std::string label = named ? dir : "";
      for (std::size_t s = 0; s < sweeps.size(); ++s) {
        const std::string& value = sweeps[s].values[at[s]];
        variant.settings.emplace_back(sweeps[s].path, value);
        label += (label.empty() ? "" : " ") + names[s] + "=" + value;
      }
      variant.label = label.empty() ? dir : label;
      variants.push_back(std::move(variant));
      // Advances the indexes like an odometer. With sweeps of 2 and 3 values, (0,2) wraps its last
      // index and becomes (1,0); after (1,2) both wrap, s reaches 0 and this folder is finished.
      // Without sweeps s starts at 0, which leaves one variant per folder.
      std::size_t s = sweeps.size();
      while (s > 0 && ++at[s - 1] == sweeps[s - 1].values.size()) {
        at[--s] = 0;
      }
      if (s == 0) {
        break;
      }
    }
  }
  return true;
}

VariantFolders::~VariantFolders() {
  if (!root_.empty()) {
    // The error code form does not throw on a failed removal, as a destructor must not.
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
}

bool VariantFolders::Make(const DataVariant& variant, std::string& folder, std::string& error) {
  if (variant.settings.empty()) {
    folder = variant.baseDir;
    return true;
  }
  std::map<std::string, std::string> files;
  // Each file is read once and then edited in memory, so a second setting in the same file builds
  // on the first instead of replacing it.
  for (const auto& [path, value] : variant.settings) {
    auto found = files.find(path.file);
    if (found == files.end()) {
      std::ifstream in(variant.baseDir + "/" + path.file, std::ios::binary);
      if (!in) {
        error = path.file + ": no such file in " + variant.baseDir;
        return false;
      }
      std::ostringstream text;
      text << in.rdbuf();
      found = files.emplace(path.file, text.str()).first;
    }
    if (!engine::SetDataField(found->second, path, value, error)) {
      return false;
    }
  }
  std::error_code ec;
  // The root is made on the first variant that sets something and shared by the later ones.
  // mkdtemp writes the final name into the pattern itself.
  if (root_.empty()) {
    std::string pattern = (fs::temp_directory_path(ec) / "scrapline-variants-XXXXXX").string();
    if (ec || !mkdtemp(pattern.data())) {
      error = "no temporary folder for the variants' data";
      return false;
    }
    root_ = pattern;
  }
  folder = root_ + "/variant-" + std::to_string(++made_);
  return engine::WriteDataOverlay(variant.baseDir, files, folder, error);
}

}  // namespace app
