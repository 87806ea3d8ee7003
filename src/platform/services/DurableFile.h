#pragma once
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace rg {

/// Replaces `file` with `contents` so that a crash at any moment leaves either the old or
/// the new file: write a temporary beside it, flush it to disk, rename it over `file`,
/// flush the directory. When `file` is a symbolic link, the file it leads to is replaced and
/// the link kept. Only a kill can leave the temporary behind (see RemoveStaleTemporaries).
/// False with `error` when the new contents did not take the old ones' place; true once they
/// did, with `warning` set when the directory could not be flushed (the contents are on
/// disk, but a crash soon after could still bring back the old file).
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view contents, std::string& error,
                         std::string& warning);

/// Runs `hook` after every write that WriteFileAtomically or AppendToFile completed (null:
/// nothing): the browser build copies its data folder into the page's lasting storage there.
void SetDurableWriteHook(std::function<void()> hook);

/// What WriteFileAtomically puts between the file's name and the random part of its
/// temporary: `settings.json.tmp-Ab12Cd`.
inline constexpr const char* kTemporaryInfix = ".tmp-";

/// Appends `line` to `file` (created 0600 when missing) with one O_APPEND write, whole or
/// not at all: when the disk takes only part of it, the part is cut off again.
bool AppendToFile(const std::filesystem::path& file, std::string_view line, std::string& error);

/// Cuts off whatever follows the last newline of `file` (a line torn by a crash); a missing
/// file is fine.
bool TrimToWholeLines(const std::filesystem::path& file, std::string& error);

/// The last newline-terminated line of `file` without its newline (empty when there is none)
/// and the offset it starts at.
bool ReadLastLine(const std::filesystem::path& file, std::string& line, off_t& offset, std::string& error);

/// Shortens `file` to `size` bytes.
bool TruncateFile(const std::filesystem::path& file, off_t size, std::string& error);

/// Removes the temporaries of WriteFileAtomically for `file` that a killed writer left
/// beside it. Only safe while no other writer of `file` can be at work (hold its lock).
/// Returns how many were removed.
int RemoveStaleTemporaries(const std::filesystem::path& file);

/// Renames `file` to `<file>.bad`, or `<file>.bad.N` with the first free N, so that an
/// earlier aside copy is kept. Sets `aside` to the new name.
bool MoveAside(const std::filesystem::path& file, std::filesystem::path& aside, std::string& error);

}  // namespace rg
