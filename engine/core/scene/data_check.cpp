#include "engine/core/scene/data_check.h"

#include <filesystem>
#include <system_error>

#include "engine/core/scene/project_config.h"
#include "engine/core/scene/scene_files.h"
#include "engine/core/scene/scene_loader.h"
#include "engine/core/scene/world.h"

namespace engine {

namespace {

std::string StemOf(const std::string& path) {
  return std::filesystem::path(path).stem().string();
}

}  // namespace

DataReport CheckDataDir(const std::string& dataDir, int* checkedFiles,
                        const std::vector<std::string>& requiredScenes) {
  DataReport report;
  int count = 0;
  if (checkedFiles) {
    *checkedFiles = 0;
  }
  std::error_code ec;
  if (!std::filesystem::is_directory(dataDir, ec)) {
    report.Add(dataDir + ": the data folder does not exist");
    return report;
  }
  ProjectConfig project;
  report = project.LoadFile(dataDir + "/project.json");
  ++count;
  // Without layers and tags every other file would only repeat the same problem.
  if (!report.Ok()) {
    if (checkedFiles) {
      *checkedFiles = count;
    }
    return report;
  }

  World world;
  std::vector<DataFile> templates;
  std::vector<std::string> templateNames;
  for (const std::string& path : ListDataFiles(dataDir + "/templates", &report)) {
    DataFile file;
    ++count;
    // Scenes are checked as if every template file were fine, so that a broken template is
    // reported once, not again at every use.
    templateNames.push_back(StemOf(path));
    if (ReadDataFile(path, file, report)) {
      templates.push_back(std::move(file));
    }
  }
  const DataReport loaded = LoadTemplates(world, project, templates);
  report.Append(loaded);

  for (const std::string& name : requiredScenes) {
    const std::string path = dataDir + "/scenes/" + name + ".json";
    if (!std::filesystem::exists(path, ec)) {
      report.Add(path + ": missing; the game loads this scene");
    }
  }
  for (const std::string& path : ListDataFiles(dataDir + "/scenes", &report)) {
    DataFile file;
    ++count;
    if (!IsDataName(StemOf(path))) {
      report.Add(path + ": a scene file name may hold only letters, digits, '_' and '-'");
      continue;
    }
    if (ReadDataFile(path, file, report)) {
      // With every template made, a scene is also counted against the budget of objects.
      report.Append(loaded.Ok() ? CheckScene(world, project, file)
                                : CheckScene(templateNames, project, file));
    }
  }
  if (checkedFiles) {
    *checkedFiles = count;
  }
  return report;
}

}  // namespace engine
