// Reading a file of the served folder whole, never through a symbolic link: a name found to be
// a regular file may stand for a link by the time it is opened, and what a link points to may
// lie outside the folder. Each system's own (RegularFilePosix.cpp, RegularFileWindows.cpp).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace kavos::emulator {

// Why a file was not read.
struct UnreadFile {
  bool notRegular = false;  // a link, a folder or a device stands at the path
  std::string systemText;   // else the system's words for its failure
};

// Reads the regular file at `path` whole into `bytes`, opening a link there as itself and
// refusing it rather than following it; none when it was read.
std::optional<UnreadFile> ReadRegularFile(const std::filesystem::path& path, std::string& bytes);

}  // namespace kavos::emulator
