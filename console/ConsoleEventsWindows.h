// Windows' console control events as the program's interrupts (console/Interrupt.h): Ctrl-C and
// Ctrl-Break stand for SIGINT, the console's end (closed, a logoff, a shutdown) for SIGTERM,
// so the exit codes are those of the same stop on a POSIX system.
#pragma once

#include <optional>

#include "common/SystemApiWindows.h"

namespace kavos::console {

struct ConsoleEventMeaning {
  int signal;        // the signal it stands for: the exit code follows from it
  const char* name;  // what the stop message says came
  // Windows ends the process as soon as the handler returns (and a few seconds after the
  // event, whatever the handler does), so the handler must hold it while the operation stops.
  bool endsOnReturn;
};

// What `event` means to the program; nullopt for an event it leaves to the next handler.
std::optional<ConsoleEventMeaning> MeaningOf(DWORD event);

}  // namespace kavos::console
