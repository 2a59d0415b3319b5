/*
 * Takes an exclusive flock on an open descriptor and holds it for as long as the FileLock lives.
 */
#include "engine/platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

std::unique_ptr<FileLock> FileLock::TryLock(const std::string& path, bool& heldElsewhere,
                                            std::string& error) {
  heldElsewhere = false;
  // O_CLOEXEC keeps programs started by this process from inheriting the descriptor, and with it
  // the lock.
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = "cannot open the lock file \"" + path + "\": " + std::strerror(errno);
    return nullptr;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved first, since close may overwrite errno.
    const int code = errno;
    close(fd);
    heldElsewhere = code == EWOULDBLOCK;
    error = heldElsewhere ? "\"" + path + "\" is locked by another program"
                          : "cannot lock \"" + path + "\": " + std::strerror(code);
    return nullptr;
  }
  return std::unique_ptr<FileLock>(new FileLock(fd));
}

FileLock::~FileLock() {
  // Closing the descriptor releases the lock; the file stays on disk.
  close(fd_);
}

}  // namespace engine
