// File names in code page 1250, the device's, and the same names as the local disk holds them
// (UTF-8 on Linux, UTF-16 on Windows). The emulator serves its folder's names this way, and
// the client on Linux stores the device's files under their names this way, so a name reads
// alike in the device's list and in every program on the disk.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kavos {

// The local file name that the code page 1250 bytes `deviceName` spell; none when a byte is
// one the code page leaves undefined. The name is not checked for separators: that is the
// caller's rule (common/PlainFileName.h).
std::optional<std::filesystem::path> CodePage1250ToPath(std::string_view deviceName);

// The code page 1250 bytes of the local file name `fileName`; none when it holds a character
// the code page lacks (or, on Linux, bytes that are not UTF-8). No character is swapped for a
// look-alike.
std::optional<std::string> PathToCodePage1250(const std::filesystem::path& fileName);

}  // namespace kavos
