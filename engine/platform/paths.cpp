/*
 * Works out where the store and the data folder lie, from the command line, the environment, the
 * executable's place and the source tree. The lookups only read the system; MakePrivateFolders
 * alone changes the disk. FindDataDir gets its starting folder from ExecutableDir and hands over
 * to FindDataDirFrom, which takes the first source that applies and puts a failure into the
 * result's message.
 */
#include "engine/platform/paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace engine {
namespace fs = std::filesystem;
namespace {

// The error code overload keeps a missing or unreadable path from throwing; it counts as no
// folder.
bool IsDir(const fs::path& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

// An empty HOME counts as unset; the password database is asked next, and "." is the last resort,
// which makes the result relative.
std::string HomeDir() {
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
    return home;
  }
  if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
    return entry->pw_dir;
  }
  return ".";
}

}  // namespace

// Walks up from the deepest folder to the first that exists, then creates in reverse, since mkdir
// makes one level only: with just /a there, /a/b/c lists /a/b/c and /a/b, and /a/b is made first.
bool MakePrivateFolders(const std::string& folder, std::string& error) {
  std::vector<fs::path> missing;
  std::error_code ec;
  for (fs::path at = fs::path(folder).lexically_normal(); !at.empty() && !fs::exists(at, ec);
       at = at.parent_path()) {
    missing.push_back(at);
    // The root is its own parent, so without this stop the walk would never end there.
    if (at == at.parent_path()) {
      break;
    }
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    // EEXIST is no failure: another process may have made the folder since the check, and a
    // trailing slash lists the same folder twice ("a/b/" and "a/b").
    if (::mkdir(it->c_str(), 0700) != 0 && errno != EEXIST) {
      error = "cannot create " + it->string() + ": " +
              std::error_code(errno, std::generic_category()).message();
      return false;
    }
    // The umask may take bits away, never add them; this sets exactly the owner's.
    fs::permissions(*it, fs::perms::owner_all, fs::perm_options::replace, ec);
  }
  // EEXIST and the walk above also accept a plain file under that name; this check turns it into
  // an error.
  if (!fs::is_directory(folder, ec)) {
    error = folder + " is not a folder";
    return false;
  }
  return true;
}

std::string DefaultStorePath(const AppPaths& app) {
  fs::path base;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && xdg[0] == '/') {
    base = xdg;
  } else {
    base = fs::path(HomeDir()) / ".local" / "share";
  }
  return (base / app.folder / app.storeFile).string();
}

std::string ExecutableDir(const char* argv0) {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (!error && !self.empty()) {
    return self.parent_path().string();
  }
  if (argv0 == nullptr || argv0[0] == '\0') {
    return fs::current_path(error).string();
  }
  const fs::path exe = fs::absolute(fs::path(argv0), error);
  return exe.parent_path().lexically_normal().string();
}

PathResult FindDataDir(const char* argv0, const std::optional<std::string>& override,
                       const AppPaths& app) {
  return FindDataDirFrom(ExecutableDir(argv0), override, app);
}

PathResult FindDataDirFrom(const std::string& exeDirText,
                           const std::optional<std::string>& override, const AppPaths& app) {
  // A folder named explicitly is final: a wrong one ends the search with an error, so a mistyped
  // name can't silently load other data.
  if (override) {
    if (IsDir(*override)) {
      return {*override, ""};
    }
    return {"", "data folder \"" + *override + "\" given on the command line does not exist"};
  }
  const char* env =
      app.dataDirVariable.empty() ? nullptr : std::getenv(app.dataDirVariable.c_str());
  if (env != nullptr && env[0] != '\0') {
    if (IsDir(env)) {
      return {env, ""};
    }
    return {"", std::string("data folder \"") + env + "\" named by " + app.dataDirVariable +
                    " does not exist"};
  }
  const fs::path exeDir = exeDirText;
  std::error_code error;
  // From /p/build/x/app this tries /p/build/x/app/data, /p/build/x/data, /p/build/data and so on
  // up to /data. Asking for project.json passes over unrelated folders called data.
  for (fs::path dir = exeDir; !dir.empty(); dir = dir.parent_path()) {
    const fs::path candidate = dir / "data";
    if (fs::is_regular_file(candidate / "project.json", error)) {
      return {candidate.string(), ""};
    }
    if (dir == dir.root_path()) {
      break;
    }
  }
  if (!app.sourceDataDir.empty() && IsDir(app.sourceDataDir)) {
    return {app.sourceDataDir, ""};
  }
  // Collapses the ".." in the text alone: /usr/bin gives /usr/share/FOLDER/data.
  const fs::path installed = (exeDir / ".." / "share" / app.folder / "data").lexically_normal();
  if (IsDir(installed)) {
    return {installed.string(), ""};
  }
  return {"", "no data folder found: tried " + app.dataDirVariable +
                  ", a data/ folder with project.json "
                  "above " +
                  exeDir.string() + ", the source tree and " + installed.string()};
}

}  // namespace engine
