// SIGINT and SIGTERM through sigaction.
#include "console/Interrupt.h"

#include <csignal>

#include <unistd.h>

#include "console/InterruptRule.h"

namespace kavos::console {
namespace {

bool stdoutIsTerminal = false;  // set before the handlers are installed

// Only async-signal-safe calls here.
extern "C" void OnInterrupt(int signal) {
  if (NoteIfDeferred(signal, signal == SIGINT ? "SIGINT" : "SIGTERM")) return;
  if (stdoutIsTerminal) {
    // Ends a progress line or a question that the terminal is showing.
    const char newline = '\n';
    [[maybe_unused]] const auto written = ::write(STDOUT_FILENO, &newline, 1);
  }
  ::_exit(InterruptedExitCode(signal));
}

}  // namespace

void CatchInterrupts(const Terminal& terminal) {
  stdoutIsTerminal = terminal.outIsTerminal;
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

}  // namespace kavos::console
