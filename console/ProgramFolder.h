// The folder of the running executable: the window is installed beside it, and a portable
// copy keeps its records there.
#pragma once

#include <filesystem>

namespace kavos::console {

// As the system knows the executable; from `argv0` where it cannot tell.
std::filesystem::path ProgramFolder(const char* argv0);

}  // namespace kavos::console
