// kavos: the KAVOS disk from a terminal, a script or a timer, over the window client's engine
// and records.
#include <unistd.h>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "console/Commands.h"
#include "console/Interrupt.h"
#include "console/Options.h"
#include "console/Setup.h"

namespace {

// The folder of the running executable: the window is installed beside it, and a portable
// copy keeps its records there.
std::filesystem::path ProgramFolder(const char* argv0) {
  std::error_code error;
  std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) program = std::filesystem::absolute(argv0, error);
  return program.parent_path();
}

}  // namespace

int main(int argc, char* argv[]) {
  using namespace kavos::console;
  const auto parsed =
      ParseCommandLine(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
  if (const auto* early = std::get_if<EarlyExit>(&parsed)) {
    (early->exitCode == kExitDone ? std::cout : std::cerr) << early->text;
    return early->exitCode;
  }
  const Options& options = std::get<Options>(parsed);
  CatchInterrupts();
  Terminal terminal{std::cout, std::cerr, ::isatty(STDOUT_FILENO) == 1,
                    ::isatty(STDIN_FILENO) == 1};
  try {
    const Setup setup = ResolveSetup(options, ProgramFolder(argc > 0 ? argv[0] : "kavos"));
    return RunCommand(options, setup, terminal);
  } catch (const SetupError& error) {
    std::cerr << "kavos: " << error.what() << "\n";
    return error.exitCode();
  } catch (const std::exception& error) {
    std::cerr << "kavos: " << error.what() << "\n";
    return kExitFailed;
  }
}
