// What kavos says about its setup before it sends anything: with -v, the files it reads and
// where the device's address and port came from; unless -q, a warning about a settings file
// whose settings are likely not what the user meant, and a notice when nothing named the
// device, so the device's default address is used.
#pragma once

#include <ostream>

#include "console/Options.h"
#include "console/Setup.h"

namespace kavos::console {

void ReportSetup(const Setup& setup, Verbosity verbosity, std::ostream& err);

}  // namespace kavos::console
