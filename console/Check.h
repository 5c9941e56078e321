// kavos check: the probe of probe/Probe.h against the device the setup names, its report
// printed (console/CheckOutput.h). Interrupts are deferred to the probe's next request.
#pragma once

#include "console/Options.h"
#include "console/Setup.h"
#include "console/Terminal.h"

namespace kavos::console {

// Returns kExitDone when every finding is ok, kExitFailed on a deviation or a fault,
// kExitNoConnection when the device cannot be reached (said on terminal.err, nothing on
// terminal.out), 128 + the signal when stopped.
int RunCheck(const Options& options, const Setup& setup, Terminal& terminal);

}  // namespace kavos::console
