/*
 * Detects settled changes in the data folder by comparing snapshots of file times and sizes. Poll
 * takes a new snapshot, compares it with the previous look (`seen_`) to tell whether the files are
 * at rest, then with the last reported state (`last_`) to tell whether there is news. The
 * constructor fills both, so the files found at start are no change.
 */
#include "app/devtools/data_watcher.h"

#include <system_error>

namespace app {
namespace fs = std::filesystem;

DataWatcher::DataWatcher(std::string dataDir) : dataDir_(std::move(dataDir)) {
  last_ = Snapshot();
  seen_ = last_;
}

std::map<std::string, DataWatcher::Stamp> DataWatcher::Snapshot() const {
  std::map<std::string, Stamp> files;
  std::error_code ec;
  auto add = [&](const fs::path& path) {
    Stamp stamp;
    // On an error these calls return fixed values instead of throwing, so a missing project.json
    // compares equal from look to look and its arrival shows as a change.
    stamp.time = fs::last_write_time(path, ec);
    stamp.size = fs::file_size(path, ec);
    files[path.string()] = stamp;
  };
  add(fs::path(dataDir_) / "project.json");
  for (const char* folder : {"scenes", "templates", "sounds"}) {
    for (fs::directory_iterator it(fs::path(dataDir_) / folder, ec), end; !ec && it != end;
         it.increment(ec)) {
      if (it->is_regular_file(ec)) {
        add(it->path());
      }
    }
  }
  return files;
}

bool DataWatcher::Poll(double nowSeconds) {
  // A clock that has gone backwards counts as due; otherwise polling would stall until it caught
  // up.
  if (nowSeconds - lastLook_ < POLL_SECONDS && nowSeconds >= lastLook_) {
    return false;
  }
  lastLook_ = nowSeconds;
  std::map<std::string, Stamp> now = Snapshot();
  const bool settled = now == seen_;
  seen_ = std::move(now);
  // If the files go from A to B, the first look finds B unsettled, the second returns true, and
  // the third finds B already reported. A change undone before it settles is never reported.
  if (!settled || seen_ == last_) {
    return false;
  }
  last_ = seen_;
  return true;
}

}  // namespace app
