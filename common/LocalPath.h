// Local paths given as 8-bit text: the download directory from the settings file joined to a
// file name from the device. The text is never converted on its way through the program; only
// here does it become a path, read as the platform reads 8-bit file names.
#pragma once

#include <filesystem>
#include <string_view>

namespace kavos {

// The path that the 8-bit text `bytes` names. On Windows the text is read in the system's ANSI
// code page (1250 on a Czech system), as Windows' own ...A functions read a file name; elsewhere
// the bytes are the name as they stand. Throws InOutError(kInvalidFileName) when the text
// cannot be read in that code page.
std::filesystem::path LocalPath(std::string_view bytes);

}  // namespace kavos
