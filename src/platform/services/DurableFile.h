#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace rg {

enum class ReadResult { Ok, Missing, Failed };

/// Reads the whole of `file` into `contents`; Missing when it does not exist, Failed with
/// `error` set when it exists but cannot be read (permissions, a directory, an I/O fault).
ReadResult ReadWholeFile(const std::filesystem::path& file, std::string& contents,
                         std::string& error);

/// Replaces `file` with `contents` so that a crash at any moment leaves either the old or
/// the new file: write a temporary beside it, flush it to disk, rename it over `file`,
/// flush the directory. The temporary never stays behind. False with `error` on failure.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view contents,
                         std::string& error);

/// Appends `line` to `file` (created 0600 when missing) with one O_APPEND write.
bool AppendToFile(const std::filesystem::path& file, std::string_view line, std::string& error);

/// Renames `file` to `<file>.bad`, or `<file>.bad.N` with the first free N, so that an
/// earlier aside copy is kept. Sets `aside` to the new name.
bool MoveAside(const std::filesystem::path& file, std::filesystem::path& aside, std::string& error);

}  // namespace rg
