#pragma once
// The game's scene data files read as plain JSON, for tests that check what the data says.

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/scene/scene_loader.h"

namespace game::scene_json {

using Json = nlohmann::json;

/// The data folder under test: $SCRAPLINE_DATA_DIR, or the source tree's.
inline std::string DataDir() {
  const char* env = std::getenv("SCRAPLINE_DATA_DIR");
  return env ? env : SCRAPLINE_SOURCE_DATA_DIR;
}

/// The scene as it is built: every instance replaced by the objects it makes.
inline Json ReadScene(const std::string& name) {
  const std::string path = DataDir() + "/scenes/" + name + ".json";
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  engine::DataReport report;
  const std::string expanded = engine::ExpandSceneText({path, text.str()}, report);
  if (!report.Ok()) {
    ADD_FAILURE() << report.Message();
    return Json::object({{"objects", Json::array()}});
  }
  return Json::parse(expanded);
}

/// The object at an absolute path such as "/UICanvas/Menu/Button", or none.
inline const Json* FindByPath(const Json& scene, const std::string& path) {
  const Json* level = &scene["objects"];
  const Json* found = nullptr;
  std::stringstream parts(path.substr(1));
  for (std::string part; std::getline(parts, part, '/');) {
    found = nullptr;
    for (const Json& object : *level) {
      if (object.value("name", "") == part) {
        found = &object;
        break;
      }
    }
    if (!found) {
      return nullptr;
    }
    static const Json none = Json::array();
    level = found->contains("children") ? &(*found)["children"] : &none;
  }
  return found;
}

}  // namespace game::scene_json
