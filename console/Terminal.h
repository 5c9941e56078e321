// The console program's two output streams, and whether standard output is a terminal that
// a progress line may be redrawn on.
#pragma once

#include <ostream>

namespace kavos::console {

struct Terminal {
  std::ostream& out;
  std::ostream& err;
  bool outIsTerminal = false;
  bool inIsTerminal = false;
};

}  // namespace kavos::console
