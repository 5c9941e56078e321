// Stopping the program from outside: SIGINT and SIGTERM on POSIX systems; on Windows Ctrl-C,
// Ctrl-Break and the end of the console (closed, a logoff, a shutdown), each taken as the
// signal it stands for (ConsoleEventsWindows.h).
//
// While no operation runs, an interrupt ends the program at once: nothing is half done then.
// While one runs (inside a DeferInterrupts), an interrupt is only noted; the operation stops at
// its next request to the device (the connection refuses to write), so a file being stored is
// completed and registered and a file being received is dropped whole, never stored in part.
// The program then ends with 128 + the signal's number.
#pragma once

#include <string_view>

#include "console/Terminal.h"

namespace kavos::console {

// Installs the handlers. Call once, early in main. When an interrupt ends the program at once
// while `terminal`'s standard output is a terminal, a line end closes what it shows.
void CatchInterrupts(const Terminal& terminal);

// The signal that arrived while interrupts were deferred, or 0. It stays noted once the
// DeferInterrupts has ended, so a check after the operation sees every interrupt that did not
// end the program at once.
int InterruptSignal();

// What arrived, in words for the stop message ("SIGTERM", "Ctrl-C"); empty when nothing did.
std::string_view InterruptName();

// The exit code that says which signal stopped the program: 130 for SIGINT, 143 for SIGTERM.
constexpr int InterruptedExitCode(int signal) { return 128 + signal; }

class DeferInterrupts {
 public:
  DeferInterrupts();
  ~DeferInterrupts();
  DeferInterrupts(const DeferInterrupts&) = delete;
  DeferInterrupts& operator=(const DeferInterrupts&) = delete;
};

}  // namespace kavos::console
