#pragma once

#include <string>
#include <vector>

#include "engine/core/scene/data_report.h"

namespace engine {

class ProjectConfig;
class World;

/// One data file: where it came from (used in messages) and its text.
struct DataFile {
  std::string path;
  std::string text;
};

/// Reads template files, each holding one object tree whose root is named like the file
/// (without ".json"), and makes them world templates when every file is valid. Template names
/// used in fields resolve among these files and the world's existing templates, in any order.
/// On any problem nothing is made and the report lists every problem found.
DataReport LoadTemplates(World& world, const ProjectConfig& project,
                         const std::vector<DataFile>& files);

/// Reads a scene file {"objects": [...]} and makes its objects in `world` when it is valid,
/// with hooks held back until the whole scene exists. On any problem nothing is made.
DataReport BuildScene(World& world, const ProjectConfig& project, const DataFile& file);

/// Checks a scene file against the world's templates without making anything.
DataReport CheckScene(const World& world, const ProjectConfig& project, const DataFile& file);
/// Checks a scene file as if the named templates existed, without making anything.
DataReport CheckScene(const std::vector<std::string>& templateNames, const ProjectConfig& project,
                      const DataFile& file);

/// The scene file with every instance replaced by the object tree it makes, and without its
/// templates, as JSON text in a 2-space layout: what the scene says, for tools and tests that
/// read it. Empty, with the problems in `report`, when an instance cannot be made.
std::string ExpandSceneText(const DataFile& file, DataReport& report);

}  // namespace engine
