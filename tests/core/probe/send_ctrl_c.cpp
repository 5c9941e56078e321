// Presses Ctrl-C in the console of the process whose number is the argument, as its user would.
// A program of its own because the sender must leave its own console for that one and ignore
// the Ctrl-C it sends there too; a test that did so itself would lose its console for good.
// Exit code 0 when the event was sent.
#include <cstdlib>

#include "common/SystemApiWindows.h"

int main(int argc, char* argv[]) {
  if (argc != 2) return 2;
  const DWORD process = std::strtoul(argv[1], nullptr, 10);
  FreeConsole();  // a process belongs to one console at most
  if (!AttachConsole(process)) return 3;
  SetConsoleCtrlHandler(nullptr, TRUE);
  return GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0) ? 0 : 4;
}
