// Appending to a file that other processes may append to at the same moment (two scheduled
// runs writing one log) and may rename while it is open (a rotation). The C++ streams cannot
// promise either: on Windows their append mode seeks to the end and then writes, so two
// writers can overwrite each other, and a file they hold open cannot be renamed.
#pragma once

#include <filesystem>
#include <string_view>

namespace kavos::console {

// Writes `bytes` at the end of the file `path`, creating it when it does not exist, in one
// append that no other writer's append can split or overwrite (POSIX: O_APPEND; Windows: a
// handle opened for appending alone, shared for reading, writing and deleting). Returns false
// when the file cannot be opened or not all bytes were written.
bool AppendToFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace kavos::console
