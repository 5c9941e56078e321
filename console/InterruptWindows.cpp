// Ctrl-C, Ctrl-Break and the console's end through SetConsoleCtrlHandler. Windows calls the
// handler on a thread of its own, so unlike a POSIX signal handler it may wait.
#include "console/Interrupt.h"

#include <csignal>

#include "common/SystemApiWindows.h"
#include "console/ConsoleEventsWindows.h"
#include "console/InterruptRule.h"

namespace kavos::console {
namespace {

// How long the console's end waits for the operation to stop after its current exchange and
// for the program to report that and exit; less than the 5 s after which Windows ends the
// process itself, so the exit code is still the program's.
constexpr DWORD kEndOfConsoleGraceMs = 4000;

bool stdoutIsConsole = false;  // set before the handler is installed

[[noreturn]] void EndNow(int signal) {
  if (stdoutIsConsole) {
    // Ends a progress line or a question that the console is showing.
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), "\n", 1, &written, nullptr);
  }
  // At once, as _exit ends a POSIX program: ExitProcess would run the libraries' cleanup while
  // the main thread, stopped wherever it was, may hold their locks.
  TerminateProcess(GetCurrentProcess(), static_cast<UINT>(InterruptedExitCode(signal)));
  for (;;) Sleep(INFINITE);  // TerminateProcess ends this thread too, before it returns
}

BOOL WINAPI OnConsoleEvent(DWORD event) {
  const std::optional<ConsoleEventMeaning> meaning = MeaningOf(event);
  if (!meaning) return FALSE;
  if (!NoteIfDeferred(meaning->signal, meaning->name)) EndNow(meaning->signal);
  if (meaning->endsOnReturn) {
    // The main thread's exit ends this thread before the time is up.
    Sleep(kEndOfConsoleGraceMs);
    EndNow(meaning->signal);
  }
  return TRUE;
}

}  // namespace

std::optional<ConsoleEventMeaning> MeaningOf(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT: return ConsoleEventMeaning{SIGINT, "Ctrl-C", false};
    case CTRL_BREAK_EVENT: return ConsoleEventMeaning{SIGINT, "Ctrl-Break", false};
    case CTRL_CLOSE_EVENT: return ConsoleEventMeaning{SIGTERM, "closing the console", true};
    case CTRL_LOGOFF_EVENT: return ConsoleEventMeaning{SIGTERM, "logoff", true};
    case CTRL_SHUTDOWN_EVENT: return ConsoleEventMeaning{SIGTERM, "shutdown", true};
    default: return std::nullopt;
  }
}

void CatchInterrupts(const Terminal& terminal) {
  stdoutIsConsole = terminal.outIsTerminal;
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

}  // namespace kavos::console
