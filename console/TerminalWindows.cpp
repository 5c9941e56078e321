#include "console/Terminal.h"

#include <cstdio>
#include <iostream>

#include <fcntl.h>
#include <io.h>

#include "common/SystemApiWindows.h"
#include "console/ConsoleTextWindows.h"

namespace kavos::console {
namespace {

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

// Turns on the console's virtual-terminal sequences (Windows 10 and later take them); false
// where it refuses. The mode stays on after the program: it only adds sequences that the
// console understands, and the consoles of current Windows have it on for most programs.
bool TakesSequences(HANDLE console) {
  DWORD mode = 0;
  if (!GetConsoleMode(console, &mode)) return false;
  if ((mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0) return true;
  return SetConsoleMode(console, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

// The width of the console's window; the buffer behind it may be wider, and a line as wide as
// the buffer would run out of sight.
int WindowColumns(HANDLE console) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(console, &info)) return kDefaultColumns;
  const int columns = info.srWindow.Right - info.srWindow.Left + 1;
  return columns > 0 ? columns : kDefaultColumns;
}

// From here on `stream` writes to `console` as UTF-16 (ConsoleTextWindows.h). The buffer lives as
// long as the program: the standard streams are flushed after every static object has ended.
void WriteAsConsoleText(std::ostream& stream, HANDLE console) {
  stream.flush();
  stream.rdbuf(new ConsoleTextBuffer(console));
}

}  // namespace

Terminal OpenTerminal() {
  // Bytes as the program writes them: the C runtime's text mode would make each "\n" "\r\n",
  // and a script, or the JSON it parses, would then read other bytes than on other systems.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  const HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
  const bool outIsConsole = IsConsole(out);
  if (outIsConsole) WriteAsConsoleText(std::cout, out);
  if (IsConsole(err)) WriteAsConsoleText(std::cerr, err);
  return {std::cout,
          std::cerr,
          outIsConsole,
          IsConsole(GetStdHandle(STD_INPUT_HANDLE)),
          outIsConsole && TakesSequences(out),
          outIsConsole ? WindowColumns(out) : kDefaultColumns};
}

}  // namespace kavos::console
