#pragma once
#include <cstddef>
#include <filesystem>
#include <string>

namespace rg {

/// The largest file the program reads whole (content, meshes, sounds, settings, scripts).
inline constexpr std::size_t kMaxReadBytes = std::size_t{64} << 20;

enum class FileRead {
  Ok,
  Missing,  // no such file (or a part of its path is not a folder)
  Failed,   // exists but is refused or unreadable; the reason is in `error`
};

/// Reads the whole of `file` into `contents`, refusing anything that is not a regular file
/// (a folder, a FIFO, a device, a socket) without ever blocking on it, and files larger than
/// `maxBytes`. Links are followed; the type is checked on the opened file itself, so the
/// file cannot be swapped between check and read. `error` is one line, e.g.
/// "not a regular file (a FIFO)".
FileRead ReadRegularFile(const std::filesystem::path& file, std::string& contents, std::string& error,
                         std::size_t maxBytes = kMaxReadBytes);

/// True when `file` names a regular file (links followed); sets `error` to why not.
bool IsRegularFile(const std::filesystem::path& file, std::string& error);

}  // namespace rg
