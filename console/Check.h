// kavos check: the probe of probe/Probe.h against the device the setup names, and what it prints
// of the probe's report (probe/Report.h): one line per finding, the verdict first; then what
// could not be checked, the device's test text and a last line with the count of deviations
// and faults. Or all of it as one JSON object. Interrupts are deferred to the probe's next
// request.
#pragma once

#include <ostream>
#include <string>

#include "console/ConsoleOptions.h"
#include "console/Setup.h"
#include "console/Terminal.h"
#include "link/WireTrace.h"
#include "probe/Report.h"

namespace kavos::console {

// Returns kExitDone when every finding is ok, kExitFailed on a deviation or a fault,
// kExitNoConnection when the device cannot be reached (said on terminal.err, nothing on
// terminal.out), 128 + the signal when stopped.
// Every exchange goes to `trace` unless it is null.
int RunCheck(const ConsoleOptions& options, const Setup& setup, Terminal& terminal,
             WireTrace* trace);

// The finding as one line: "ok        list: sent "NS_NEXT"; received "00009998" (code 9998,
// length 0); expected ...; 2 entries, then the end".
std::string FindingLine(const probe::Finding& finding);

void PrintCheck(const probe::Report& report, const std::string& device, std::ostream& out);

// {"device", "verdict", "findings": [{"step", "verdict", "sent", "received": {"header",
// "code", "length"}, "expected", "reason"}], "responseTimes": {"count", "medianMs",
// "percentile95Ms"}, "split": {"responses", "headersAlone", "costMs"}, "testText",
// "notChecked": [...]}; what a report lacks is null.
void PrintCheckJson(const probe::Report& report, const std::string& device, std::ostream& out);

// kExitDone when every finding is ok, kExitFailed when one is a deviation or a fault.
int CheckExitCode(const probe::Report& report);

}  // namespace kavos::console
