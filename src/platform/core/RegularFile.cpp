/*
 * Reads whole files through POSIX descriptors and reports why a path is refused. ReadRegularFile
 * opens first, then checks type and size on the open descriptor, then reads to the end. The
 * contents are empty on every result except a successful read of a non-empty file. The error text
 * is set only for Failed, so a Missing result leaves the caller's string as it was. IsRegularFile
 * checks the path alone and opens nothing.
 */
#include "platform/core/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace rg {

namespace {

std::string KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "not a plain file";
}

std::string NotRegular(mode_t mode) { return "not a regular file (" + KindOf(mode) + ")"; }

std::string TooLarge(std::size_t maxBytes) {
  return "the file is larger than the limit of " + std::to_string(maxBytes) + " bytes";
}

// Closes the descriptor on every way out.
struct FdCloser {
  int fd;
  ~FdCloser() { ::close(fd); }
};

}  // namespace

FileRead ReadRegularFile(const std::filesystem::path& file, std::string& contents, std::string& error,
                         std::size_t maxBytes) {
  contents.clear();
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return FileRead::Missing;
    error = std::strerror(errno);
    return FileRead::Failed;
  }
  // Created only after open has succeeded, so the destructor never closes a negative descriptor.
  FdCloser closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    error = std::strerror(errno);
    return FileRead::Failed;
  }
  if (!S_ISREG(st.st_mode)) {
    error = NotRegular(st.st_mode);
    return FileRead::Failed;
  }
  if (static_cast<std::size_t>(st.st_size) > maxBytes) {
    error = TooLarge(maxBytes);
    return FileRead::Failed;
  }
  // The size only sets the initial capacity. The loop reads until end of file, so a file that
  // shrinks meanwhile still returns Ok with what was there.
  contents.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[1 << 16];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      // A signal interrupted the read before any data arrived; try again.
      if (errno == EINTR) continue;
      error = std::strerror(errno);
      contents.clear();
      return FileRead::Failed;
    }
    // The file may grow while it is read.
    if (contents.size() + static_cast<std::size_t>(n) > maxBytes) {
      // A file of exactly maxBytes passes; one byte more is refused, and the part already read is
      // dropped.
      error = TooLarge(maxBytes);
      contents.clear();
      return FileRead::Failed;
    }
    contents.append(buffer, static_cast<std::size_t>(n));
  }
  return FileRead::Ok;
}

bool IsRegularFile(const std::filesystem::path& file, std::string& error) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) {
    // Both codes mean that the path leads to nothing, matching FileRead::Missing above.
    error = errno == ENOENT || errno == ENOTDIR ? "no such file" : std::strerror(errno);
    return false;
  }
  if (S_ISREG(st.st_mode)) return true;
  error = NotRegular(st.st_mode);
  return false;
}

}  // namespace rg
