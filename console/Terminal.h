// The console program's two output streams, and what kind of terminal they go to: whether a
// person reads standard output (a summary, a progress line), whether one can answer a question
// on standard input, whether a progress line can be redrawn in place, and how wide it may be.
#pragma once

#include <ostream>

namespace kavos::console {

// The width taken where standard output is no terminal or its terminal does not tell.
inline constexpr int kDefaultColumns = 80;

struct Terminal {
  std::ostream& out;
  std::ostream& err;
  bool outIsTerminal = false;
  bool inIsTerminal = false;
  // "\r" and "\x1b[K" redraw the line; without them each progress line stands alone.
  bool redrawsLine = false;
  // The width of standard output's terminal in columns, read once at the start.
  int columns = kDefaultColumns;
};

// std::cout and std::cerr as this program's streams. On a POSIX system a terminal is what
// isatty says, and every terminal redraws. On Windows a terminal is a console (not a file, a
// pipe or NUL, which the C runtime's _isatty counts as one), and it redraws where it takes
// virtual-terminal sequences, and is as wide as the console's window (its buffer may be wider);
// the streams are set up so that the program's UTF-8 text shows right there and reaches a file
// or a pipe as the same bytes as on every system.
Terminal OpenTerminal();

}  // namespace kavos::console
