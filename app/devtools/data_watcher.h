#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace app {

/// Notices changes to the game data on disk: project.json and every file in the scenes,
/// templates and sounds folders (added, removed, rewritten). It compares the files' times and
/// sizes at most every POLL_SECONDS of real time, so a change is seen well within a second.
/// A change counts once the files have stayed as they are over two looks in a row: an editor
/// saving through a temporary file, or a copy caught half-written, is one change, not several.
class DataWatcher {
 public:
  static constexpr double POLL_SECONDS = 0.2;

  explicit DataWatcher(std::string dataDir);

  /// True once for each change that has settled: the look that finds the files as the look
  /// before found them, and different from what the previous change left.
  bool Poll(double nowSeconds);

 private:
  struct Stamp {
    std::filesystem::file_time_type time;
    std::uintmax_t size = 0;
    friend bool operator==(const Stamp&, const Stamp&) = default;
  };
  std::map<std::string, Stamp> Snapshot() const;

  std::string dataDir_;
  std::map<std::string, Stamp> last_;  // as the last reported change left the files
  std::map<std::string, Stamp> seen_;  // as the previous look found them
  double lastLook_ = -1e9;
};

}  // namespace app
