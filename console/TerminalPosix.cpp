/*
 * Pairs the standard streams with isatty's answers; a terminal on standard output also counts as
 * redrawable.
 */
#include "console/Terminal.h"

#include <iostream>

#include <unistd.h>

namespace kavos::console {

Terminal OpenTerminal() {
  const bool outIsTerminal = ::isatty(STDOUT_FILENO) == 1;
  return {std::cout, std::cerr, outIsTerminal, ::isatty(STDIN_FILENO) == 1, outIsTerminal};
}

}  // namespace kavos::console
