// Whole-file reads and crash-safe whole-file replacement for every file the client writes: each
// downloaded file, the settings, the register of downloaded names, the logon entry. Contents are
// raw bytes and file names are passed through untouched: no text mode, no encoding conversion.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

namespace kavos {

// Temporary files made by ReplaceFileAtomically are named
// kTemporaryPrefix + <random part> + kTemporarySuffix, in the target's own directory.
inline constexpr std::string_view kTemporaryPrefix = ".kavos-";
inline constexpr std::string_view kTemporarySuffix = ".tmp";

// Reads a whole file as bytes. Throws InOutError (mapped from errno) on any failure, including
// a directory standing at `path`.
std::string ReadFileBytes(const std::filesystem::path& path);

// Replaces `target` with `bytes` in one step: writes a fresh, exclusively created temporary file
// in target's own directory, flushes it to disk, renames it over target, and flushes the
// directory (where the platform has directory handles), so once it returns the new content
// survives a power cut under target's name. A symbolic link
// at `target` is itself replaced by a regular file; what it pointed to is left alone.
// Afterwards target holds either its old content or the new one, never a torn mix. On failure
// the temporary file is removed, target is untouched, and InOutError is thrown (101 "Disk full"
// when the disk or the file size limit runs out).
// On Windows a target that another program holds open without sharing its deletion cannot be
// replaced: that is such a failure (InOutError with Windows' code, 5 or 32), and the program
// holding it keeps reading the old content.
void ReplaceFileAtomically(const std::filesystem::path& target, std::string_view bytes);

// True for a name that ReplaceFileAtomically could have given one of its temporary files, so a
// scan of a folder can leave such leftovers out.
bool IsTemporaryFileName(std::string_view fileName);

// Removes the temporary files that a killed run left in `directory`: regular files named as
// ReplaceFileAtomically names its temporary files and last written at least `minimumAge` ago,
// so a file another running program is still writing is left alone. Never throws; a file or
// folder that cannot be read or removed is passed over.
inline constexpr std::chrono::hours kStaleTemporaryAge{24};
void RemoveStaleTemporaryFiles(
    const std::filesystem::path& directory,
    std::filesystem::file_time_type::duration minimumAge = kStaleTemporaryAge);

}  // namespace kavos
