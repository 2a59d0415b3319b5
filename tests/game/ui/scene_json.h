#pragma once
// The game's scene data files read as plain JSON, for tests that check what the data says.

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace game::scene_json {

using Json = nlohmann::json;

/// The data folder under test: $SCRAPLINE_DATA_DIR, or the source tree's.
inline std::string DataDir() {
  const char* env = std::getenv("SCRAPLINE_DATA_DIR");
  return env ? env : SCRAPLINE_SOURCE_DATA_DIR;
}

inline Json ReadScene(const std::string& name) {
  std::ifstream in(DataDir() + "/scenes/" + name + ".json");
  std::stringstream text;
  text << in.rdbuf();
  return Json::parse(text.str());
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
