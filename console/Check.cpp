#include "console/Check.h"

#include "console/CheckOutput.h"
#include "console/Interrupt.h"
#include "console/Messages.h"
#include "probe/Probe.h"

namespace kavos::console {

int RunCheck(const Options& options, const Setup& setup, Terminal& terminal) {
  probe::ProbeSettings settings;
  settings.host = setup.host;
  settings.port = setup.port;
  settings.stopRequested = [] { return InterruptSignal() != 0; };
  probe::Report report;
  {
    DeferInterrupts deferred;
    report = probe::RunProbe(settings);
  }
  if (InterruptSignal() != 0) {
    terminal.err << "kavos: stopped by " << InterruptName() << "\n";
    return InterruptedExitCode(InterruptSignal());
  }
  const Target target{setup.host, setup.port, settings.readTimeout};
  if (report.unreachable) {
    terminal.err << "kavos: could not connect to " << DeviceAddress(target) << ": "
                 << CauseInWords(*report.unreachable, target) << "\n";
    return kExitNoConnection;
  }
  if (options.json) {
    PrintCheckJson(report, DeviceAddress(target), terminal.out);
  } else {
    PrintCheck(report, DeviceAddress(target), terminal.out);
  }
  return CheckExitCode(report);
}

}  // namespace kavos::console
