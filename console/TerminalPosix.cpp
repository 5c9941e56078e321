/*
 * Describes the process's standard streams as a Terminal by asking the system what their
 * descriptors are connected to.
 */
#include "console/Terminal.h"

#include <iostream>

#include <sys/ioctl.h>
#include <unistd.h>

namespace kavos::console {
namespace {

int OutputColumns() {
  winsize size{};
  // A terminal whose size was never set can report 0 columns, which counts as unknown.
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) return kDefaultColumns;
  return size.ws_col;
}

}  // namespace

Terminal OpenTerminal() {
  const bool outIsTerminal = ::isatty(STDOUT_FILENO) == 1;
  return {std::cout,     std::cerr,
          outIsTerminal, ::isatty(STDIN_FILENO) == 1,
          outIsTerminal, outIsTerminal ? OutputColumns() : kDefaultColumns};
}

}  // namespace kavos::console
