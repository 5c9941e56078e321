// The commands on the records alone, which talk to no device: history prints the download
// history beside the register (records/DownloadHistory.h), forget takes names out of the
// register so that they are fetched again.
#pragma once

#include "console/ConsoleOptions.h"
#include "console/Setup.h"
#include "console/Terminal.h"

namespace kavos::console {

// Prints the events of the history, oldest first, from options.since on: one line each, or one
// JSON array with --json. Returns the exit code.
int PrintHistory(const ConsoleOptions& options, const Setup& setup, Terminal& terminal);

// Takes options.names out of the register under its lock, each name as typed or converted to
// the device's code page, and names each one taken out. Returns the exit code: 1 when a name
// was not there or the register could not be written.
int ForgetNames(const ConsoleOptions& options, const Setup& setup, Terminal& terminal);

}  // namespace kavos::console
