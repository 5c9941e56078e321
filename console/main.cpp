// kavos: the KAVOS disk from a terminal, a script or a timer, over the window client's engine
// and records.
#include <iostream>

#include "console/Commands.h"
#include "console/Interrupt.h"
#include "console/Options.h"
#include "console/ProgramFolder.h"
#include "console/Setup.h"
#include "console/SetupReport.h"
#include "console/Terminal.h"

int main(int argc, char* argv[]) {
  using namespace kavos::console;
  Terminal terminal = OpenTerminal();
  const auto parsed =
      ParseCommandLine(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
  if (const auto* early = std::get_if<EarlyExit>(&parsed)) {
    (early->exitCode == kExitDone ? terminal.out : terminal.err) << early->text;
    return early->exitCode;
  }
  const Options& options = std::get<Options>(parsed);
  CatchInterrupts(terminal);
  try {
    const Setup setup = ResolveSetup(options, ProgramFolder(argc > 0 ? argv[0] : "kavos"));
    ReportSetup(setup, options.verbosity, terminal.err);
    CheckDownloadFolder(setup);
    return RunCommand(options, setup, terminal);
  } catch (const SetupError& error) {
    terminal.err << "kavos: " << error.what() << "\n";
    return error.exitCode();
  } catch (const std::exception& error) {
    terminal.err << "kavos: " << error.what() << "\n";
    return kExitFailed;
  }
}
