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

/// Where the store lives unless the command line names another file:
/// $XDG_DATA_HOME/scrapline/scrapline.db, or ~/.local/share/scrapline/scrapline.db when
/// XDG_DATA_HOME is unset or not absolute. The folder is not created here; opening the store
/// creates it.
std::string DefaultStorePath();

/// Makes `folder` and every missing folder above it, each 0700 whatever the umask: they are
/// made for the player's save alone. Folders already there are left as they are. Returns
/// false with the reason in `error`.
bool MakePrivateFolders(const std::string& folder, std::string& error);

/// The folder of the running executable (from /proc/self/exe, else from argv0).
std::string ExecutableDir(const char* argv0);

/// The game's data folder, tried in this order:
/// 1. `override` (the command line); an error when it is not a folder;
/// 2. the environment variable SCRAPLINE_DATA_DIR; an error when it is set but not a folder;
/// 3. a `data/` folder holding project.json in the executable's folder or one above it
///    (the build tree: the program lives in build/<preset>/app/);
/// 4. the source tree's data folder this program was built from;
/// 5. <exe dir>/../share/scrapline/data (an installed program).
PathResult FindDataDir(const char* argv0, const std::optional<std::string>& override);

/// FindDataDir with its inputs spelled out: the executable's folder and the source tree's
/// data folder (empty to skip that step).
PathResult FindDataDirFrom(const std::string& exeDir, const std::optional<std::string>& override,
                           const std::string& sourceDataDir);

}  // namespace engine
