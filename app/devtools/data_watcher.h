#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace app {

/// Notices changes to the game data on disk: project.json and every file in the scenes,
/// templates and sounds folders (added, removed, rewritten). It compares the files' times and
/// sizes at most every POLL_SECONDS of real time, so a change is seen well within a second.
class DataWatcher {
 public:
  static constexpr double POLL_SECONDS = 0.2;

  explicit DataWatcher(std::string dataDir);

  /// True once for each look that finds the data changed since the previous look.
  bool Poll(double nowSeconds);

 private:
  struct Stamp {
    std::filesystem::file_time_type time;
    std::uintmax_t size = 0;
    friend bool operator==(const Stamp&, const Stamp&) = default;
  };
  std::map<std::string, Stamp> Snapshot() const;

  std::string dataDir_;
  std::map<std::string, Stamp> last_;
  double lastLook_ = -1e9;
};

}  // namespace app
