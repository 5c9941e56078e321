// SIGINT and SIGTERM. While no operation runs, a signal ends the program at once: nothing is
// half done then. While one runs (inside a DeferInterrupts), a signal is only noted; the
// operation stops at its next request to the device (the connection refuses to write), so a
// file being stored is completed and registered and a file being received is dropped whole,
// never stored in part. The program then ends with 128 + the signal's number.
#pragma once

namespace kavos::console {

// Installs the handlers. Call once, early in main.
void CatchInterrupts();

// The signal that arrived while interrupts were deferred, or 0.
int InterruptSignal();

// The exit code that says which signal stopped the program: 130 for SIGINT, 143 for SIGTERM.
int InterruptedExitCode(int signal);

class DeferInterrupts {
 public:
  DeferInterrupts();
  ~DeferInterrupts();
  DeferInterrupts(const DeferInterrupts&) = delete;
  DeferInterrupts& operator=(const DeferInterrupts&) = delete;
};

}  // namespace kavos::console
