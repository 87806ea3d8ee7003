#pragma once
#include <filesystem>
#include <string>

namespace rg {

/// An exclusive advisory lock (flock) on a directory, held for the object's lifetime. Game
/// processes that share a data directory take it around every read-change-write of their
/// files, so that one process never writes over what another wrote in between. The lock is
/// on the directory itself: nothing is left behind, and a killed holder releases it at once.
class DirectoryLock {
 public:
  /// Waits until `dir` is locked; `Held()` is false (and `Error()` says why) when it cannot
  /// be, e.g. when the directory does not exist.
  explicit DirectoryLock(const std::filesystem::path& dir);
  ~DirectoryLock();
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;

  const std::string& Error() const { return error_; }

 private:
  int fd_ = -1;
  std::string error_;
};

}  // namespace rg
