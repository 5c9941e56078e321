// The run of one command line once it is read, the same in kavos and kavosw: where the program
// connects and stores, what it says of that, then the command, each a run of the engine's
// operations with the device and the records that Setup found. The command has written its
// output and its errors (naming the cause in words, and the window's status text where one
// exists) to the terminal's streams.
#pragma once

#include <filesystem>

#include "console/ConsoleOptions.h"
#include "console/Terminal.h"

namespace kavos::console {

// Runs `options` with the records found from `programFolder` (the folder of the running
// executable) and returns the exit code. Every failure ends as a message on `terminal.err`:
// nothing is thrown.
int RunOptions(const ConsoleOptions& options, const std::filesystem::path& programFolder,
               Terminal& terminal);

}  // namespace kavos::console
