// kavos: the KAVOS disk from a terminal, a script or a timer, over the window client's engine
// and records.
#include <iostream>

#include "common/RunningMark.h"
#include "console/Commands.h"
#include "console/ConsoleOptions.h"
#include "console/Interrupt.h"
#include "console/ProgramFolder.h"
#include "console/Terminal.h"

int main(int argc, char* argv[]) {
  using namespace kavos::console;
  kavos::MarkProgramRunning();  // for the installer: while this runs, its files are in use
  Terminal terminal = OpenTerminal();
  const auto parsed =
      ParseCommandLine(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
  if (const auto* early = std::get_if<EarlyExit>(&parsed)) {
    (early->exitCode == kExitDone ? terminal.out : terminal.err) << early->text;
    return early->exitCode;
  }
  CatchInterrupts(terminal);
  return RunOptions(std::get<ConsoleOptions>(parsed), ProgramFolder(argc > 0 ? argv[0] : "kavos"),
                    terminal);
}
