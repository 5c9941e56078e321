// The system's file calls beneath ByteFiles.cpp, each system's its own (FileCallsPosix.cpp,
// FileCallsWindows.cpp). Paths go through their native form, so no name is ever converted
// through a code page. A call that returns a file or a bool reports its failure as the C
// runtime does, in errno.
#pragma once

#include <cstdio>
#include <filesystem>

namespace kavos {

// Opens `path` as std::fopen opens a file with `mode`; null on failure.
std::FILE* OpenFile(const std::filesystem::path& path, const char* mode);

// Creates `path` for writing bytes; null on failure, with errno EEXIST when anything of that
// name exists.
std::FILE* CreateFileExclusively(const std::filesystem::path& path);

// Has the system write what it holds of `file`'s data to the disk (the C library's buffer must
// be flushed first); false on failure.
bool CommitToDisk(std::FILE* file);

// Puts the file `temporaryPath` in `target`'s place in one step, replacing a symbolic link at
// `target` rather than writing through it, so the target holds either its old content or the
// new one. Throws InOutError.
void MoveIntoPlace(const std::filesystem::path& temporaryPath, const std::filesystem::path& target);

// Has the system write `directory`'s entries to the disk, so a rename in it survives a power
// cut; false on failure.
bool CommitDirectory(const std::filesystem::path& directory);

}  // namespace kavos
