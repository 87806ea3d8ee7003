/*
 * Opens the directory, waits in the constructor for an exclusive flock on it, and keeps the
 * descriptor only on success, so `fd_` stays negative after either failure.
 */
#include "platform/services/DirectoryLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace rg {

DirectoryLock::DirectoryLock(const std::filesystem::path& dir) {
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    error_ = "cannot open directory '" + dir.string() + "': " + std::strerror(errno);
    return;
  }
  int result;
  // A signal can interrupt the wait; only EINTR restarts it.
  do {
    result = ::flock(fd, LOCK_EX);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    error_ = "cannot lock directory '" + dir.string() + "': " + std::strerror(errno);
    ::close(fd);
    return;
  }
  fd_ = fd;
}

DirectoryLock::~DirectoryLock() {
  // Closing the last descriptor releases the lock.
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace rg
