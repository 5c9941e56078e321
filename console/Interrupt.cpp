#include "console/Interrupt.h"

#include <csignal>

#include <unistd.h>

namespace kavos::console {
namespace {

volatile std::sig_atomic_t receivedSignal = 0;
volatile std::sig_atomic_t deferring = 0;
bool stdoutIsTerminal = false;  // set before the handlers are installed

// Only async-signal-safe calls here.
extern "C" void OnInterrupt(int signal) {
  if (deferring == 0) {
    if (stdoutIsTerminal) {
      // Ends a progress line or a question that the terminal is showing.
      const char newline = '\n';
      [[maybe_unused]] const auto written = ::write(STDOUT_FILENO, &newline, 1);
    }
    ::_exit(InterruptedExitCode(signal));
  }
  receivedSignal = signal;
}

}  // namespace

void CatchInterrupts() {
  stdoutIsTerminal = ::isatty(STDOUT_FILENO) == 1;
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

int InterruptSignal() { return receivedSignal; }

int InterruptedExitCode(int signal) { return 128 + signal; }

DeferInterrupts::DeferInterrupts() { deferring = 1; }

DeferInterrupts::~DeferInterrupts() { deferring = 0; }

}  // namespace kavos::console
