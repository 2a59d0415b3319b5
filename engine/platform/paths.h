#pragma once

#include <optional>
#include <string>

namespace engine {

/// A path, or a message saying why none was found.
struct PathResult {
  std::string path;     ///< empty on failure
  std::string message;  ///< empty on success

  bool Ok() const { return !path.empty(); }
};

/// How a program names its own files; the engine names no program.
struct AppPaths {
  std::string folder;           ///< its folder under the data home and under share/
  std::string storeFile;        ///< the store's file name in that folder
  std::string dataDirVariable;  ///< the environment variable that may name the data folder
  std::string sourceDataDir;    ///< the source tree's data folder it was built from (may be empty)
};

/// Where the store lives unless the command line names another file:
/// $XDG_DATA_HOME/FOLDER/STORE_FILE, or ~/.local/share/FOLDER/STORE_FILE when XDG_DATA_HOME is
/// unset or not absolute. The folder is not created here; opening the store creates it.
std::string DefaultStorePath(const AppPaths& app);

/// Makes `folder` and every missing folder above it, each 0700 whatever the umask: they are
/// made for the player's save alone. Folders already there are left as they are. Returns
/// false with the reason in `error`.
bool MakePrivateFolders(const std::string& folder, std::string& error);

/// The folder of the running executable (from /proc/self/exe, else from argv0).
std::string ExecutableDir(const char* argv0);

/// The game's data folder, tried in this order:
/// 1. `override` (the command line); an error when it is not a folder;
/// 2. the environment variable app.dataDirVariable; an error when it is set but not a folder;
/// 3. a `data/` folder holding project.json in the executable's folder or one above it
///    (the build tree: the program lives in build/<preset>/app/);
/// 4. app.sourceDataDir, the source tree's data folder this program was built from;
/// 5. <exe dir>/../share/FOLDER/data (an installed program).
PathResult FindDataDir(const char* argv0, const std::optional<std::string>& override,
                       const AppPaths& app);

/// FindDataDir from a given executable's folder.
PathResult FindDataDirFrom(const std::string& exeDir, const std::optional<std::string>& override,
                           const AppPaths& app);

}  // namespace engine
