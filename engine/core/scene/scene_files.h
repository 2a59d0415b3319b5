#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/scene/data_report.h"
#include "engine/core/scene/project_config.h"
#include "engine/core/scene/scene_loader.h"
#include "engine/core/scene/scene_manager.h"

namespace engine {

/// Reads a whole file into `out`; adds a message and returns false when it cannot be read.
bool ReadDataFile(const std::string& path, DataFile& out, DataReport& report);
/// The paths of the ".json" files directly in `dir`, sorted by name; none when it is missing.
/// With `report`, an entry named "*.json" that is no regular file (a folder, a dangling link,
/// a link loop) is a problem there, as is a folder that cannot be listed.
std::vector<std::string> ListDataFiles(const std::string& dir, DataReport* report = nullptr);
/// Scene and template names are plain words (letters, digits, '_', '-'), so a name can never
/// reach outside the data folder.
bool IsDataName(std::string_view name);

/// The game's data folder on disk: data/project.json, data/templates/<Name>.json and
/// data/scenes/<Name>.json. Serves the world's scene manager with scenes by name.
class SceneFiles : public SceneSource {
 public:
  /// Loads the project file and every template into `world`, and becomes the world's scene
  /// source. On any problem nothing is made and the report says why. Keep this object alive
  /// as long as the world loads scenes.
  DataReport Open(World& world, const std::string& dataDir);

  const ProjectConfig& Project() const { return project_; }
  const std::string& DataDir() const { return dataDir_; }
  std::string ScenePath(std::string_view name) const;

  bool HasScene(std::string_view name) const override;
  bool BuildScene(World& world, std::string_view name, std::string& error) override;
  bool CheckScene(const World& world, std::string_view name, std::string& error) override;

 private:
  /// Reads the scene file of `name`; sets `error` and returns false when there is none.
  bool ReadScene(std::string_view name, DataFile& file, std::string& error) const;

  std::string dataDir_;
  ProjectConfig project_;
};

}  // namespace engine
