/*
 * Edits one field of a JSON data file held as text, and builds a folder that shows a data set with
 * some files swapped while the originals stay untouched. ParseDataFieldPath splits and checks a
 * FILE:PLACE string; SetDataField walks the parsed JSON along that place and writes the text anew.
 * Both split places with ParsePlace, so a place the first accepts gives the same steps in the
 * second. WriteDataOverlay hands its map of texts to the recursive Overlay, which links whatever
 * is not replaced. Problems come back as false with a message in `error`.
 */
#include "engine/core/scene/data_edit.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "engine/core/scene/data_json.h"
#include "engine/core/scene/scene_files.h"

namespace engine {

namespace {

namespace fs = std::filesystem;
using data::Json;

// One step of a place: a key of an object or an index into a list.
struct Step {
  // Empty for a list step, which uses `index` instead; the code that walks the steps branches on
  // this.
  std::optional<std::string> key;
  std::size_t index = 0;
};

// Kept whole: one case per part of a place (key, index, quoted key).
// NOLINTNEXTLINE(readability-function-cognitive-complexity)
bool ParsePlace(const std::string& place, std::vector<Step>& steps) {
  // "components[0].health" becomes the key components, the index 0 and the key health. On false,
  // `steps` may already hold the part that was read.
  std::size_t i = 0;
  while (i < place.size()) {
    if (place[i] == '[') {
      const std::size_t close = place.find(']', i);
      // One to nine digits may stand between the brackets, so the index ends at 999999999 and the
      // sum below cannot overflow.
      if (close == std::string::npos || close == i + 1 || close - i > 10) {
        return false;
      }
      Step step;
      for (std::size_t d = i + 1; d < close; ++d) {
        if (place[d] < '0' || place[d] > '9') {
          return false;
        }
        step.index = step.index * 10 + static_cast<std::size_t>(place[d] - '0');
      }
      steps.push_back(step);
      i = close + 1;
      continue;
    }
    if (place[i] == '.') {
      if (steps.empty()) {
        return false;
      }
      ++i;
    } else if (!steps.empty()) {
      // Reached when a name directly follows a ']', as in "a[0]b"; a key there needs its dot.
      return false;
    }
    const std::size_t end = place.find_first_of(".[", i);
    const std::string key = place.substr(i, end == std::string::npos ? end : end - i);
    // Catches "a..b", "a.[0]" and a dot at the end, which leave nothing where a key belongs.
    if (key.empty()) {
      return false;
    }
    steps.push_back({key, 0});
    i = end == std::string::npos ? place.size() : end;
  }
  // An empty place is refused, so SetDataField cannot replace the root of a file.
  return !steps.empty();
}

// Spells the first `count` steps for messages: a count of i + 1 includes the step that failed, a
// count of i names what holds it.
std::string PlaceOf(const std::vector<Step>& steps, std::size_t count) {
  std::string place;
  for (std::size_t i = 0; i < count; ++i) {
    place = steps[i].key ? data::Join(place, *steps[i].key) : data::Index(place, steps[i].index);
  }
  return place;
}

// The keys of steps [first, end) joined by dots.
std::string JoinedKeys(const std::vector<Step>& steps, std::size_t first, std::size_t end) {
  // The range must hold at least one step, and each must be a key, since the optional is
  // dereferenced.
  std::string key = *steps[first].key;
  for (std::size_t i = first + 1; i < end; ++i) {
    key += "." + *steps[i].key;
  }
  return key;
}

// Flushing before the result is taken makes buffered write errors count. A file that did not open
// gives false as well.
bool WriteText(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out.flush());
}

// `target` reads as `base` with `replaced` (paths relative to this level) written in.
bool Overlay(const fs::path& base, const fs::path& target,
             const std::map<std::string, std::string>& replaced, std::string& error) {
  std::error_code ec;
  // create_directory also returns false, with no error set, when the folder already exists, so an
  // existing target is refused here.
  if (!fs::create_directory(target, ec) || ec) {
    error = "cannot make the folder " + target.string() + ": " + ec.message();
    return false;
  }
  std::map<std::string, std::string> here;
  std::map<std::string, std::map<std::string, std::string>> deeper;
  // Splitting at the first slash sorts the files by level: "templates/A.json" lands in
  // deeper["templates"] under "A.json", and "project.json" lands in `here`.
  for (const auto& [path, text] : replaced) {
    const std::size_t slash = path.find('/');
    if (slash == std::string::npos) {
      here[path] = text;
    } else {
      deeper[path.substr(0, slash)][path.substr(slash + 1)] = text;
    }
  }
  for (const fs::directory_entry& entry : fs::directory_iterator(base, ec)) {
    const std::string name = entry.path().filename().string();
    // A replaced file must not be linked: the write further down would follow the link and
    // overwrite the base's own file.
    if (here.count(name)) {
      continue;
    }
    const auto inner = deeper.find(name);
    // A folder that holds a replaced file becomes a real folder, filled by the same steps one
    // level down. Other folders are linked whole.
    if (inner != deeper.end() && entry.is_directory(ec)) {
      if (!Overlay(entry.path(), target / name, inner->second, error)) {
        return false;
      }
      deeper.erase(inner);
      continue;
    }
    // The link's target is absolute because a relative one would be resolved from the folder that
    // holds the link.
    fs::create_symlink(fs::absolute(entry.path(), ec), target / name, ec);
    if (ec) {
      error = "cannot link " + (target / name).string() + ": " + ec.message();
      return false;
    }
  }
  if (ec) {
    error = "cannot list the folder " + base.string() + ": " + ec.message();
    return false;
  }
  // Folders found in the base were erased above, so what remains names a folder the base lacks. A
  // new file in an existing folder is accepted.
  if (!deeper.empty()) {
    error = "the data folder has no folder " + (base / deeper.begin()->first).string();
    return false;
  }
  for (const auto& [name, text] : here) {
    if (!WriteText(target / name, text)) {
      error = "cannot write " + (target / name).string();
      return false;
    }
  }
  return true;
}

}  // namespace

// `path` is assigned after the last check, so a refused text leaves it unchanged.
bool ParseDataFieldPath(std::string_view text, DataFieldPath& path, std::string& error) {
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) {
    error = "'" + std::string(text) +
            "' names no field; write FILE:PLACE as check-data names it, such as "
            "templates/EnemySlime.json:components[0].health";
    return false;
  }
  std::string file(text.substr(0, colon));
  std::string_view place = text.substr(colon + 1);
  while (!place.empty() && place.front() == ' ') {
    place.remove_prefix(1);
  }
  const std::size_t slash = file.find('/');
  const std::string folder = slash == std::string::npos ? "" : file.substr(0, slash);
  const std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
  // The length test asks for at least one character before ".json" and keeps the subtraction from
  // wrapping below zero.
  const bool json = name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0;
  const bool inFolder = (folder == "templates" || folder == "scenes" || folder == "sounds") &&
                        json && IsDataName(name.substr(0, name.size() - 5));
  if (file != "project.json" && !inFolder) {
    error = "'" + file +
            "' is no data file; name project.json or a file of templates/, scenes/ or sounds/, "
            "such as templates/EnemySlime.json";
    return false;
  }
  std::vector<Step> steps;
  // The steps are dropped here; this call is a check, and SetDataField splits the stored place
  // again.
  if (!ParsePlace(std::string(place), steps)) {
    error = file + ": '" + std::string(place) +
            "' is no place; write it as check-data does, such as components[0].health";
    return false;
  }
  path.file = std::move(file);
  path.place = std::string(place);
  return true;
}

// Kept whole: the place's steps in order, each with its error naming the place.
// NOLINTNEXTLINE(readability-function-cognitive-complexity)
bool SetDataField(std::string& text, const DataFieldPath& path, std::string_view value,
                  std::string& error) {
  std::vector<Step> steps;
  if (!ParsePlace(path.place, steps)) {
    error = path.file + ": '" + path.place + "' is no place";
    return false;
  }
  DataReport report;
  std::optional<Json> json = data::ParseJson(text, path.file, report);
  if (!json) {
    error = report.Message();
    return false;
  }
  // The walk changes a parsed copy, and `text` is assigned after the last error return, which is
  // what leaves it as it was on a problem.
  Json* at = &*json;
  std::size_t i = 0;
  while (i < steps.size()) {
    const Step& step = steps[i];
    const std::string within = i == 0 ? "the file" : PlaceOf(steps, i);
    if (step.key) {
      if (!at->is_object()) {
        error = path.file + ": " + PlaceOf(steps, i + 1) + ": no such place (" + within + " is " +
                data::Describe(*at) + ", not an object)";
        return false;
      }
      // A key may hold dots itself (an instance's override "Title/Text.text"): the longest run
      // of the keys ahead, joined by dots, that the object has is one key.
      std::size_t run = i;
      // `run` stops at the last key before an index or the end, as a dotted key cannot reach
      // across an index.
      while (run + 1 < steps.size() && steps[run + 1].key) {
        ++run;
      }
      std::size_t end = run + 1;
      // For overrides.Title/Text.text, the first round shrinks to "overrides"; the next finds
      // "Title/Text.text" at full length and takes both steps at once.
      while (end > i && !at->contains(JoinedKeys(steps, i, end))) {
        --end;
      }
      if (end == i) {
        // An index still follows the missing key, and there is no list for it to look into, so
        // nothing is created.
        if (run + 1 != steps.size()) {
          error = path.file + ": " + PlaceOf(steps, i + 1) + ": no such place (" + within +
                  " has no '" + *step.key + "')";
          return false;
        }
        // The rest names a key the object leaves out: a field at its default.
        end = run + 1;
      }
      // operator[] adds a missing key as null. That happens just at the last step, so the value
      // assigned below replaces the null.
      at = &(*at)[JoinedKeys(steps, i, end)];
      i = end;
    } else {
      // The order matters: size() is compared with the index once the value is known to be a list.
      if (!at->is_array() || step.index >= at->size()) {
        error = path.file + ": " + PlaceOf(steps, i + 1) + ": no such place (" + within +
                (at->is_array() ? " holds " + std::to_string(at->size()) +
                                      (at->size() == 1 ? " entry" : " entries")
                                : " is " + data::Describe(*at) + ", not a list") +
                ")";
        return false;
      }
      at = &(*at)[step.index];
      ++i;
    }
  }
  // A value that does not read as JSON (too deep counts too) is meant as a plain text.
  DataReport ignored;
  // 3 becomes an int and Slime a text, while "3" with its quotes stays a text. An object that
  // gives a key twice is refused by ParseJson and so is stored as text too.
  std::optional<Json> parsed = data::ParseJson(value, "", ignored);
  *at = parsed ? std::move(*parsed) : Json(std::string(value));
  // The whole file is laid out again with an indent of two, its keys in their old order. The
  // `replace` handler puts a substitute character where a text is not valid UTF-8; the default
  // would throw.
  text = json->dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
  return true;
}

bool WriteDataOverlay(const std::string& baseDir,
                      const std::map<std::string, std::string>& replaced,
                      const std::string& targetDir, std::string& error) {
  std::error_code ec;
  // Checked first because Overlay makes the target before it reads the base, and a wrong base
  // would leave an empty folder behind.
  if (!fs::is_directory(baseDir, ec)) {
    error = baseDir + ": the data folder does not exist";
    return false;
  }
  return Overlay(fs::absolute(baseDir, ec), targetDir, replaced, error);
}

}  // namespace engine
