/*
 * Resolves, reports and checks the setup before running the command, and turns exceptions into a
 * message and an exit code.
 */
#include "console/Program.h"

#include <exception>

#include "console/Commands.h"
#include "console/Setup.h"
#include "console/SetupReport.h"

namespace kavos::console {

int RunOptions(const Options& options, const std::filesystem::path& programFolder,
               Terminal& terminal) {
  try {
    const Setup setup = ResolveSetup(options, programFolder);
    // Comes before the folder check, so the warnings and sources show even when that check throws.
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

}  // namespace kavos::console
