// The console program's commands, each a run of the engine's operations with the device and
// the records that Setup found. Each returns the program's exit code and has written its
// output and its errors (naming the cause in words, and the window's status text where one
// exists) to the terminal's streams.
#pragma once

#include "console/Options.h"
#include "console/Setup.h"
#include "console/Terminal.h"

namespace kavos::console {

int RunCommand(const Options& options, const Setup& setup, Terminal& terminal);

}  // namespace kavos::console
