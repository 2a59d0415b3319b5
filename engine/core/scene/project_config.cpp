/*
 * Reads the project JSON into a scratch Parsed, reporting each fault on the way, and copies the
 * result into the live settings only when the report stays empty. Layers are read before
 * collisions, because the collision lists name layers that must already have numbers. The queries
 * at the end work on the committed arrays alone, and the collision table they share is kept
 * symmetric as it is filled.
 */
#include "engine/core/scene/project_config.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/scene/data_json.h"

namespace engine {

using data::Describe;
using data::Json;
using data::Report;

namespace {

// Everything one load gathers. It stays apart from the ProjectConfig so that a load with any fault
// can be dropped without touching the settings in use.
struct Parsed {
  std::array<std::string, LAYER_COUNT> layerNames{};
  std::vector<std::string> tags;
  std::set<std::string, std::less<>> tagSet;
  std::array<LayerSet, LAYER_COUNT> collisions{};
};

// Unnamed slots hold empty strings, so without the first test an empty name would match the first
// unused layer.
std::optional<int> Lookup(const std::array<std::string, LAYER_COUNT>& names,
                          std::string_view name) {
  if (name.empty()) {
    return std::nullopt;
  }
  for (int i = 0; i < LAYER_COUNT; ++i) {
    if (names[i] == name) {
      return i;
    }
  }
  return std::nullopt;
}

// A faulty entry is reported and skipped, not fatal, so one load lists as many faults as it can.
void ReadLayers(const Json& json, const std::string& file, Parsed& out, DataReport& report) {
  if (!json.is_object()) {
    Report(report, file, "layers",
           "expected an object of layer names and numbers, got " + Describe(json));
    return;
  }
  for (const auto& [name, number] : json.items()) {
    const std::string place = "layers." + name;
    if (name.empty()) {
      Report(report, file, "layers", "a layer name cannot be empty");
      continue;
    }
    if (!number.is_number_integer()) {
      Report(report, file, place, "expected a layer number 0..31, got " + Describe(number));
      continue;
    }
    // An unsigned value above the int64 range would turn negative in the cast, so it is first
    // capped at 1000, which the range check still refuses. 18446744073709551615 is therefore
    // reported as 1000, not as -1.
    const std::int64_t n =
        number.is_number_unsigned()
            ? static_cast<std::int64_t>(std::min<std::uint64_t>(number.get<std::uint64_t>(), 1000))
            : number.get<std::int64_t>();
    if (n < 0 || n >= LAYER_COUNT) {
      Report(report, file, place, "expected a layer number 0..31, got " + std::to_string(n));
      continue;
    }
    std::string& slot = out.layerNames[static_cast<std::size_t>(n)];
    // A filled slot means another name already took this number: with "A": 3 and "B": 3, whichever
    // is read second is refused.
    if (!slot.empty()) {
      Report(report, file, place,
             "layer " + std::to_string(n) + " is already named '" + slot + "'");
      continue;
    }
    slot = name;
  }
}

void ReadTags(const Json& json, const std::string& file, Parsed& out, DataReport& report) {
  if (!json.is_array()) {
    Report(report, file, "tags", "expected a list of tag names, got " + Describe(json));
    return;
  }
  // The length is checked before any entry is copied, so an oversized list costs one message, not
  // one per tag.
  if (json.size() > ProjectConfig::MAX_TAGS) {
    Report(report, file, "tags",
           "lists " + std::to_string(json.size()) + " tags; a project may have at most " +
               std::to_string(ProjectConfig::MAX_TAGS));
    return;
  }
  for (std::size_t i = 0; i < json.size(); ++i) {
    const std::string place = data::Index("tags", i);
    if (!json[i].is_string() || json[i].get_ref<const std::string&>().empty()) {
      Report(report, file, place, "expected a tag name, got " + Describe(json[i]));
      continue;
    }
    const std::string& tag = json[i].get_ref<const std::string&>();
    if (!out.tagSet.insert(tag).second) {
      Report(report, file, place, "tag '" + tag + "' is listed twice");
      continue;
    }
    // The vector keeps the order of the file for Tags(), while the set finds duplicates here and
    // answers HasTag later.
    out.tags.push_back(tag);
  }
  if (!out.tagSet.contains("NoTag")) {
    Report(report, file, "tags", "the tag 'NoTag' (every object's default) is missing");
  }
}

// Needs the layer names filled in by ReadLayers. If those failed, the names here are reported as
// unknown too.
void ReadCollisions(const Json& json, const std::string& file, Parsed& out, DataReport& report) {
  if (!json.is_object()) {
    Report(report, file, "collisions",
           "expected an object of layer names and the layers each meets, got " + Describe(json));
    return;
  }
  for (const auto& [name, list] : json.items()) {
    const std::string place = "collisions." + name;
    const std::optional<int> a = Lookup(out.layerNames, name);
    if (!a) {
      Report(report, file, place, "unknown layer '" + name + "'");
      continue;
    }
    if (!list.is_array()) {
      Report(report, file, place, "expected a list of layer names, got " + Describe(list));
      continue;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::optional<int> b =
          list[i].is_string() ? Lookup(out.layerNames, list[i].get_ref<const std::string&>())
                              : std::nullopt;
      // The lookup result is empty both for a non-text entry and for an unknown name, so the type
      // is tested first to pick the right message.
      if (!list[i].is_string()) {
        Report(report, file, data::Index(place, i),
               "expected a layer name, got " + Describe(list[i]));
      } else if (!b) {
        Report(report, file, data::Index(place, i),
               "unknown layer '" + list[i].get<std::string>() + "'");
      } else {
        // Both rows are set, so a pair needs listing only once: with A = 2 and B = 5, "A": ["B"]
        // puts B in row 2 and A in row 5. Listing it from both sides changes nothing more.
        out.collisions[static_cast<std::size_t>(*a)] |= LayerBit(*b);
        out.collisions[static_cast<std::size_t>(*b)] |= LayerBit(*a);
      }
    }
  }
}

}  // namespace

DataReport ProjectConfig::LoadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    DataReport report;
    report.Add(path + ": cannot be read (the project file must exist)");
    return report;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return LoadText(text.str(), path);
}

DataReport ProjectConfig::LoadText(std::string_view text, const std::string& file) {
  DataReport report;
  const std::optional<Json> json = data::ParseJson(text, file, report);
  if (!json) {
    return report;
  }
  if (!json->is_object()) {
    Report(
        report, file, "",
        "expected an object with \"layers\", \"tags\" and \"collisions\", got " + Describe(*json));
    return report;
  }
  Parsed parsed;
  // A missing key is only reported here; the keys that are present are still read below, so their
  // faults show in the same report.
  for (const char* key : {"layers", "tags", "collisions"}) {
    if (!json->contains(key)) {
      Report(report, file, key, "missing");
    }
  }
  for (const auto& [key, value] : json->items()) {
    if (key != "layers" && key != "tags" && key != "collisions") {
      Report(report, file, key, "unknown key (expected layers, tags, collisions)");
    }
  }
  if (auto it = json->find("layers"); it != json->end()) {
    ReadLayers(*it, file, parsed, report);
  }
  if (auto it = json->find("tags"); it != json->end()) {
    ReadTags(*it, file, parsed, report);
  }
  if (auto it = json->find("collisions"); it != json->end()) {
    ReadCollisions(*it, file, parsed, report);
  }
  // The only way to the assignments below is an empty report, so the settings change all together
  // or not at all.
  if (!report.Ok()) {
    return report;
  }
  layerNames_ = parsed.layerNames;
  tags_ = std::move(parsed.tags);
  tagSet_ = std::move(parsed.tagSet);
  collisions_ = parsed.collisions;
  return report;
}

std::optional<int> ProjectConfig::LayerByName(std::string_view name) const {
  return Lookup(layerNames_, name);
}

const std::string& ProjectConfig::LayerName(int layer) const {
  // The function returns a reference, so the empty text for a bad number must outlive the call.
  static const std::string none;
  return (layer >= 0 && layer < LAYER_COUNT) ? layerNames_[static_cast<std::size_t>(layer)] : none;
}

bool ProjectConfig::HasTag(std::string_view tag) const {
  return tagSet_.find(tag) != tagSet_.end();
}

bool ProjectConfig::LayersCollide(int a, int b) const {
  return (CollisionRow(a) & LayerBit(b)) != 0;
}

// The array is indexed only when LayerBit gives a bit, so this relies on LayerBit yielding 0 for
// numbers outside the array. LayersCollide takes its row from here and inherits that rule.
LayerSet ProjectConfig::CollisionRow(int layer) const {
  return LayerBit(layer) != 0 ? collisions_[static_cast<std::size_t>(layer)] : LayerSet{0};
}

std::vector<std::pair<int, int>> ProjectConfig::CollisionPairs() const {
  std::vector<std::pair<int, int>> pairs;
  for (int a = 0; a < LAYER_COUNT; ++a) {
    // Starting b at a lists each pair once and includes a layer that meets itself: 2 and 5 give
    // (2, 5), never (5, 2). This loses nothing because the table is symmetric.
    for (int b = a; b < LAYER_COUNT; ++b) {
      if (LayersCollide(a, b)) {
        pairs.emplace_back(a, b);
      }
    }
  }
  return pairs;
}

}  // namespace engine
