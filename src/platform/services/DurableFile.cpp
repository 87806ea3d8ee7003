#include "platform/services/DurableFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace rg {

namespace {

// A function-local static is built on first use, so the hook can be set or run during static
// initialization of other code.
std::function<void()>& DurableWriteHook() {
  static std::function<void()> hook;
  return hook;
}

void AfterDurableWrite() {
  if (const auto& hook = DurableWriteHook()) hook();
}

std::string Fault(std::string_view what, const std::filesystem::path& file, int err) {
  return std::string(what) + " '" + file.string() + "': " + std::strerror(err);
}

/// Writes all of `data`, going on after short writes and interrupted calls.
bool WriteAll(int fd, std::string_view data, int& err) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      return false;
    }
    // A short write leaves the rest in `data`: 100 bytes of which 60 were taken go round again
    // with the last 40.
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

/// Closes `fd` once, keeping the first error seen.
void CloseKeepingError(int fd, int& err) {
  if (::close(fd) != 0 && err == 0) err = errno;
}

bool SyncDirectory(const std::filesystem::path& dir, int& err) {
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    err = errno;
    return false;
  }
  err = ::fsync(fd) == 0 ? 0 : errno;
  CloseKeepingError(fd, err);
  return err == 0;
}

/// The file that `file` names once every symbolic link on the way is followed (itself when
/// it is none; it need not exist). False with `error` for a link that cannot be read or a
/// loop of links.
bool FollowLinks(const std::filesystem::path& file, std::filesystem::path& target, std::string& error) {
  constexpr int kMaxLinks = 40;  // as many as the kernel follows in one path
  target = file;
  for (int hop = 0; hop < kMaxLinks; ++hop) {
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
    std::error_code ec;
    const std::filesystem::path link = std::filesystem::read_symlink(target, ec);
    if (ec) {
      error = "cannot follow the link '" + target.string() + "': " + ec.message();
      return false;
    }
    target = link.is_absolute() ? link : target.parent_path() / link;
  }
  error = "cannot follow the links from '" + file.string() + "': more than " + std::to_string(kMaxLinks);
  return false;
}

}  // namespace

void SetDurableWriteHook(std::function<void()> hook) { DurableWriteHook() = std::move(hook); }

bool WriteFileAtomically(const std::filesystem::path& link, std::string_view contents, std::string& error,
                         std::string& warning) {
  // Renaming over a link would put a plain file in its place and leave its target behind.
  std::filesystem::path file;
  if (!FollowLinks(link, file, error)) return false;
  std::string temp = file.string() + kTemporaryInfix + "XXXXXX";
  int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    error = Fault("cannot create a temporary file beside", file, errno);
    return false;
  }
  int err = 0;
  const char* step = "cannot write";
  if (WriteAll(fd, contents, err) && ::fsync(fd) != 0) {
    err = errno;
    step = "cannot flush";
  }
  CloseKeepingError(fd, err);
  if (err == 0 && ::rename(temp.c_str(), file.c_str()) != 0) {
    err = errno;
    step = "cannot replace";
  }
  if (err != 0) {
    ::unlink(temp.c_str());
    error = Fault(step, file, err);
    return false;
  }
  // The rename is durable only once the directory entry is on disk; the new contents are
  // there already, so a failure here is no lost save.
  if (!SyncDirectory(file.parent_path(), err)) warning = Fault("cannot flush the directory of", file, err);
  AfterDurableWrite();
  return true;
}

bool AppendToFile(const std::filesystem::path& file, std::string_view line, std::string& error) {
  int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = Fault("cannot open", file, errno);
    return false;
  }
  int err = 0;
  // The size before the append is the point to cut back to, which holds only while no other
  // process appends in between.
  struct stat before {};
  if (::fstat(fd, &before) != 0) {
    err = errno;
  } else if (!WriteAll(fd, line, err)) {
    // A full disk can take part of the line: cut it off again, so that the file still ends
    // with a whole line and the next append does not join onto a fragment.
    if (::ftruncate(fd, before.st_size) != 0) err = errno;
  }
  CloseKeepingError(fd, err);
  // A successful cut leaves the write's error in `err`, so the append is still reported as failed.
  if (err != 0) {
    error = Fault("cannot append to", file, err);
    return false;
  }
  AfterDurableWrite();
  return true;
}

bool TrimToWholeLines(const std::filesystem::path& file, std::string& error) {
  int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return true;
    error = Fault("cannot open", file, errno);
    return false;
  }
  struct stat st {};
  int err = ::fstat(fd, &st) == 0 ? 0 : errno;
  // Walk back from the end to the last newline; everything after it is a torn line.
  off_t end = st.st_size;
  char buffer[4096];
  bool found = false;
  while (err == 0 && end > 0 && !found) {
    // Blocks are taken from the end: a 10000-byte file without newlines is read from 5904, then
    // 1808, then 0.
    off_t from = end > static_cast<off_t>(sizeof buffer) ? end - static_cast<off_t>(sizeof buffer) : 0;
    ssize_t n = ::pread(fd, buffer, static_cast<size_t>(end - from), from);
    if (n < 0) {
      // After EINTR `err` is still 0 and `end` unmoved, so the same block is read again; another
      // error ends the loop.
      if (errno != EINTR) err = errno;
      continue;
    }
    // Fewer bytes than fstat promised means the file shrank meanwhile, so no cut position can be
    // relied on.
    if (n != end - from) {
      err = EIO;
      break;
    }
    for (ssize_t i = n; i > 0 && !found; --i) {
      if (buffer[i - 1] == '\n') {
        // `end` lands just past the newline: in "ab\ncd" the newline is at index 2, `i` is 3, and
        // the cut keeps 3 bytes.
        end = from + i;
        found = true;
      }
    }
    // With no newline at all `end` reaches 0 and the whole file is emptied.
    if (!found) end = from;
  }
  if (err == 0 && end != st.st_size && ::ftruncate(fd, end) != 0) err = errno;
  CloseKeepingError(fd, err);
  if (err != 0) {
    error = Fault("cannot repair", file, err);
    return false;
  }
  return true;
}

bool ReadLastLine(const std::filesystem::path& file, std::string& line, off_t& offset, std::string& error) {
  line.clear();
  offset = 0;
  std::string text;
  // The files this serves end in short lines; reading the whole tail block is enough.
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return true;
    error = Fault("cannot open", file, errno);
    return false;
  }
  struct stat st {};
  int err = ::fstat(fd, &st) == 0 ? 0 : errno;
  constexpr off_t kTail = 64 * 1024;
  off_t from = st.st_size > kTail ? st.st_size - kTail : 0;
  if (err == 0) {
    text.resize(static_cast<size_t>(st.st_size - from));
    ssize_t n;
    do {
      n = ::pread(fd, text.data(), text.size(), from);
    } while (n < 0 && errno == EINTR);
    if (n < 0)
      err = errno;
    else
      text.resize(static_cast<size_t>(n));
  }
  CloseKeepingError(fd, err);
  if (err != 0) {
    error = Fault("cannot read", file, err);
    return false;
  }
  if (text.empty() || text.back() != '\n') return true;  // no whole last line
  std::size_t start = text.rfind('\n', text.size() - 2);
  start = start == std::string::npos ? 0 : start + 1;
  if (start == 0 && from > 0) return true;  // a line longer than the tail: not one of ours
  line = text.substr(start, text.size() - 1 - start);
  offset = from + static_cast<off_t>(start);
  return true;
}

bool TruncateFile(const std::filesystem::path& file, off_t size, std::string& error) {
  if (::truncate(file.c_str(), size) == 0) return true;
  error = Fault("cannot truncate", file, errno);
  return false;
}

int RemoveStaleTemporaries(const std::filesystem::path& link) {
  // The temporaries lie beside the file the link leads to, where WriteFileAtomically puts them.
  std::filesystem::path file;
  std::string ignored;
  if (!FollowLinks(link, file, ignored)) file = link;
  const std::string prefix = file.filename().string() + kTemporaryInfix;
  std::error_code ec;
  int removed = 0;
  for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) != 0) continue;
    if (::unlink(entry.path().c_str()) == 0) ++removed;
  }
  return removed;
}

bool MoveAside(const std::filesystem::path& file, std::filesystem::path& aside, std::string& error) {
  constexpr int kMaxAside = 1000;
  for (int n = 0; n < kMaxAside; ++n) {
    std::filesystem::path candidate = file.string() + ".bad" + (n == 0 ? std::string() : "." + std::to_string(n));
    struct stat st {};
    if (::lstat(candidate.c_str(), &st) == 0) continue;
    if (errno != ENOENT) {
      error = Fault("cannot check", candidate, errno);
      return false;
    }
    if (::rename(file.c_str(), candidate.c_str()) != 0) {
      error = Fault("cannot rename", file, errno);
      return false;
    }
    aside = candidate;
    return true;
  }
  error = "too many aside copies of '" + file.string() + "' already";
  return false;
}

}  // namespace rg
