#pragma once

#include <memory>
#include <string>

namespace engine {

/// An exclusive advisory lock on a lock file, held until the object goes away (or the
/// process ends, however it ends). Used so that one program at a time works on a save.
class FileLock {
 public:
  /// Takes the lock on `path` (created when missing, readable by its owner only) without
  /// waiting. Null when another process holds it (`heldElsewhere` true) or the file cannot be
  /// opened (`error` says why).
  static std::unique_ptr<FileLock> TryLock(const std::string& path, bool& heldElsewhere,
                                           std::string& error);

  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  explicit FileLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace engine
