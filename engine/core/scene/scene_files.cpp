/*
 * Finds and reads the data folder's files and hands their text to the loaders. Open must succeed
 * first: it reads the project file, then the templates, and only then stores the folder and
 * registers itself as the world's scene source. Later calls turn a scene name into a path, after
 * checking the name, and pass the text on to be built or checked.
 */
#include "engine/core/scene/scene_files.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/scene/world.h"

namespace engine {

namespace fs = std::filesystem;

bool ReadDataFile(const std::string& path, DataFile& out, DataReport& report) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  if (in) {
    text << in.rdbuf();
  }
  // Only the input stream is tested: copying an empty file marks the output stream as failed, yet
  // an empty file is still read, as empty text.
  if (!in || in.bad()) {
    report.Add(path + ": cannot be read");
    return false;
  }
  out.path = path;
  out.text = text.str();
  return true;
}

std::vector<std::string> ListDataFiles(const std::string& dir, DataReport* report) {
  std::vector<std::string> paths;
  std::vector<std::string> odd;
  std::error_code ec;
  // Errors go into ec instead of being thrown, and one ends the loop; the paths found until then
  // are still returned.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& p = it->path();
    if (p.extension() != ".json") {
      continue;
    }
    // A symlink loop or a dangling link fails here; that is the entry's fault, not the
    // folder's, so the listing goes on.
    std::error_code entryError;
    if (it->is_regular_file(entryError)) {
      paths.push_back(p.string());
    } else {
      odd.push_back(p.string());
    }
  }
  if (report) {
    // A missing folder holds no files; any other failure (a link loop, no permission) is
    // named, or every use of a file in it would only say the file is not there.
    if (ec && ec != std::errc::no_such_file_or_directory) {
      report->Add(dir + ": cannot be listed: " + ec.message());
    }
    // The order of a folder listing is unspecified, so both lists are sorted to keep messages and
    // load order the same from run to run.
    std::sort(odd.begin(), odd.end());
    for (const std::string& path : odd) {
      report->Add(path +
                  ": not a regular file (a folder, or a link that leads nowhere); a data "
                  "file must be a plain file");
    }
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

// Names are pasted into a path by ScenePath. With '.' and '/' refused, a name such as "../x"
// cannot lead out of the scenes folder.
bool IsDataName(std::string_view name) {
  if (name.empty() || name.size() > 128) {
    return false;
  }
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
  });
}

DataReport SceneFiles::Open(World& world, const std::string& dataDir) {
  DataReport report;
  std::error_code ec;
  if (!fs::is_directory(dataDir, ec)) {
    report.Add(dataDir + ": the data folder does not exist");
    return report;
  }
  ProjectConfig project;
  report = project.LoadFile(dataDir + "/project.json");
  if (!report.Ok()) {
    return report;
  }
  std::vector<DataFile> files;
  for (const std::string& path : ListDataFiles(dataDir + "/templates", &report)) {
    DataFile file;
    if (ReadDataFile(path, file, report)) {
      files.push_back(std::move(file));
    }
  }
  // Checked after the loop, so that all unreadable templates are named at once, and before
  // `report` is overwritten below.
  if (!report.Ok()) {
    return report;
  }
  report = LoadTemplates(world, project, files);
  if (!report.Ok()) {
    return report;
  }
  // Nothing is stored until every step has passed, so a failed Open leaves the folder and project
  // as they were.
  dataDir_ = dataDir;
  project_ = std::move(project);
  // The world is given a pointer to this object, which must stay alive and in place while it
  // serves as the source.
  world.Scenes().SetSource(this);
  return report;
}

std::string SceneFiles::ScenePath(std::string_view name) const {
  return dataDir_ + "/scenes/" + std::string(name) + ".json";
}

bool SceneFiles::HasScene(std::string_view name) const {
  std::error_code ec;
  // An empty folder name means Open has not succeeded yet. The name is checked before a path is
  // made from it.
  return !dataDir_.empty() && IsDataName(name) && fs::is_regular_file(ScenePath(name), ec);
}

bool SceneFiles::ReadScene(std::string_view name, DataFile& file, std::string& error) const {
  DataReport report;
  if (!HasScene(name) || !ReadDataFile(ScenePath(name), file, report)) {
    // When HasScene fails, nothing has been reported, so an empty report means there is no such
    // file; otherwise the read error is passed on.
    error = report.Ok() ? "no scene file for '" + std::string(name) + "'" : report.Message();
    return false;
  }
  return true;
}

namespace {

bool Passed(const DataReport& report, std::string& error) {
  if (!report.Ok()) {
    error = report.Message();
    return false;
  }
  return true;
}

}  // namespace

bool SceneFiles::BuildScene(World& world, std::string_view name, std::string& error) {
  DataFile file;
  // If the read fails, && skips the build and `error` is already set. The engine:: prefix picks
  // the free function; the bare name would find this method.
  return ReadScene(name, file, error) && Passed(engine::BuildScene(world, project_, file), error);
}

bool SceneFiles::CheckScene(const World& world, std::string_view name, std::string& error) {
  DataFile file;
  return ReadScene(name, file, error) && Passed(engine::CheckScene(world, project_, file), error);
}

}  // namespace engine
