/*
 * Reads the scene files as plain JSON, without building a world, and gathers the rows of the
 * shared relics from their object trees. A second pass over the gathered rows checks the value
 * limit and compares each row with the first one found for the same relic. Gathering has to finish
 * first, because that comparison crosses scene files and keeps pointers into the list.
 */
#include "app/commands/game_data_rules.h"

#include <algorithm>
#include <map>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/scene/scene_files.h"
#include "game/core/constant.h"

namespace app {

namespace {

using Json = nlohmann::json;

// The relic rows whose curves production on both screens reads.
constexpr std::string_view SHARED_RELIC_KEYS[] = {game::Constant::RelicVersatileKeyData,
                                                  game::Constant::RelicLuckyCloverData};
// The limit itself is already too high: 99.9 passes and 100 is reported.
constexpr double VERSATILE_KEY_LIMIT = 100.0;

// The three numbers are the curve that must agree between scenes; file and place serve the
// messages alone.
struct RelicRow {
  std::string dataKey;
  std::string file;
  std::string place;
  double minValue = 0.0;
  double maxValue = 0.0;
  long long maxLevel = 0;
};

// A key that is missing and one that holds something other than a number both give the fallback,
// so the text "5" reads as 0 here.
double NumberOr(const Json& component, const char* key, double fallback) {
  const auto it = component.find(key);
  return it != component.end() && it->is_number() ? it->get<double>() : fallback;
}

// Kept whole: one check per level of the relic rows' tree, read top down.
// NOLINTNEXTLINE(readability-function-cognitive-complexity)
void CollectRows(const Json& objects, const std::string& parentPath, const std::string& file,
                 std::vector<RelicRow>& rows) {
  // This also ends the recursion for a "children" value that is not an array.
  if (!objects.is_array()) {
    return;
  }
  for (const Json& object : objects) {
    // The name is needed to build the path, so an object without one is passed over together with
    // its children.
    if (!object.is_object() || !object.contains("name") || !object["name"].is_string()) {
      continue;
    }
    const std::string path = parentPath + "/" + object["name"].get<std::string>();
    if (const auto comps = object.find("components"); comps != object.end() && comps->is_array()) {
      for (const Json& component : *comps) {
        if (!component.is_object()) {
          continue;
        }
        const auto key = component.find("dataKey");
        if (key == component.end() || !key->is_string()) {
          continue;
        }
        const std::string dataKey = key->get<std::string>();
        if (std::find(std::begin(SHARED_RELIC_KEYS), std::end(SHARED_RELIC_KEYS), dataKey) ==
            std::end(SHARED_RELIC_KEYS)) {
          continue;
        }
        // The path and the key together tell rows apart in a message, as in "/Canvas/Row (KEY)".
        // The level is cut to a whole number, so 10.9 counts as 10.
        rows.push_back({dataKey, file, path + " (" + dataKey + ")",
                        NumberOr(component, "minValue", 0.0), NumberOr(component, "maxValue", 0.0),
                        static_cast<long long>(NumberOr(component, "maxLevel", 0.0))});
      }
    }
    if (const auto children = object.find("children"); children != object.end()) {
      CollectRows(*children, path, file, rows);
    }
  }
}

// A stream drops trailing zeros: 120.0 prints as "120", where std::to_string would give
// "120.000000".
std::string Number(double value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

}  // namespace

engine::DataReport CheckGameDataRules(const std::string& dataDir) {
  engine::DataReport report;
  std::vector<RelicRow> rows;
  for (const std::string& path : engine::ListDataFiles(dataDir + "/scenes")) {
    // Rows made by instances count as written out; a scene that cannot be read is reported by
    // the scene check.
    engine::DataFile file;
    // Collects what goes wrong while reading and expanding, and is dropped on purpose so that such
    // a problem is not listed twice.
    engine::DataReport unread;
    if (!engine::ReadDataFile(path, file, unread)) {
      continue;
    }
    // With exceptions turned off, a text that does not parse comes back as a discarded value,
    // which the next test must catch before the value is used.
    const Json scene = Json::parse(engine::ExpandSceneText(file, unread), nullptr, false);
    if (scene.is_discarded() || !scene.is_object() || !scene.contains("objects")) {
      continue;
    }
    CollectRows(scene["objects"], "", path, rows);
  }
  // The map points into `rows`, so nothing may be added to that vector from here on.
  std::map<std::string, const RelicRow*> firstByKey;
  for (const RelicRow& row : rows) {
    // Taking the larger end also covers a curve that falls: from 120 down to 10 is reported just
    // like from 10 up to 120.
    if (row.dataKey == game::Constant::RelicVersatileKeyData &&
        std::max(row.minValue, row.maxValue) >= VERSATILE_KEY_LIMIT) {
      report.Add(row.file + ": " + row.place + ": the value reaches " +
                 Number(std::max(row.minValue, row.maxValue)) +
                 "; it must stay below 100, or metal creators would need less than one unit "
                 "per metal");
    }
    // emplace keeps the first row of a key, and later rows are measured against it. If three
    // scenes hold the relic and the first is the odd one out, the other two are the ones reported.
    const auto [first, inserted] = firstByKey.emplace(row.dataKey, &row);
    if (!inserted &&
        (first->second->minValue != row.minValue || first->second->maxValue != row.maxValue ||
         first->second->maxLevel != row.maxLevel)) {
      report.Add(row.file + ": " + row.place + ": the curve differs from " + first->second->file +
                 ": " + first->second->place + " (minValue, maxValue and maxLevel must match)");
    }
  }
  return report;
}

}  // namespace app
