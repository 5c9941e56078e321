// kavos_emulator: serves a folder as a KAVOS disk over TCP. See --help.
#include <csignal>
#include <iostream>

#include "asio/io_context.hpp"
#include "asio/signal_set.hpp"
#include "common/Arguments.h"
#include "common/RunningMark.h"
#include "emulator/EmulatorOptions.h"
#include "emulator/Log.h"
#include "emulator/Server.h"

using namespace kavos::emulator;

// Exit status 2 means the request itself cannot be met (bad arguments, no such folder, an
// unreadable recording), 1 means serving failed, and 0 covers help, version and an ordinary stop.
int main(int argc, char** argv) {
  kavos::MarkProgramRunning();  // for the installer: while this runs, its files are in use
  const std::string program =
      argc > 0 ? std::filesystem::path(argv[0]).filename().string() : "kavos_emulator";
  CommandLine line;
  try {
    // Skips the program name; with argc 0 the range is empty rather than starting past its end.
    line = ParseCommandLine(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
  } catch (const OptionsError& error) {
    std::cerr << kavos::UsageErrorText(program, error.what());
    return 2;
  }
  if (line.help) {
    std::cout << HelpText(program);
    return 0;
  }
  if (line.version) {
    std::cout << VersionText(program);
    return 0;
  }
  const EmulatorOptions& options = line.options;
  // With an error code passed, is_directory returns false instead of throwing, so a missing folder
  // gets the same message as a plain file.
  std::error_code folderError;
  if (options.replay.empty() && !std::filesystem::is_directory(options.folder, folderError)) {
    std::cerr << program << ": " << options.folder.string() << " is not a folder\n";
    return 2;
  }

  Log log(&std::cerr, options.verbose);
  asio::io_context io;
  try {
    // The constructor already listens, so a client that connects as soon as it reads the port
    // below waits in the queue until Start().
    Server server(io, options, log);
    // The first line on stdout, flushed, so a script can start the emulator
    // on port 0 and read which port it got.
    std::cout << "port " << server.Port() << std::endl;
    const std::string served = options.replay.empty() ? "serving " + options.folder.string()
                                                      : "replaying " + options.replay.string();
    log.Note(served + " on " + options.address + ":" + std::to_string(server.Port()));
    if (!asio::ip::make_address(options.address).is_loopback()) {
      log.Warning("listening on " + options.address + ": the folder is served to the network");
    }
    asio::signal_set signals(io, SIGINT, SIGTERM);
    // This handler runs inside io.run(), on the thread Server::Stop() requires. The pending wait
    // also keeps run() from returning before a signal comes.
    signals.async_wait([&](const asio::error_code& error, int) {
      if (error) return;
      log.Note("stopping");
      server.Stop();
    });
    server.Start();
    // Blocks until the server has stopped and no handler is left.
    io.run();
  } catch (const RecordingError& error) {
    // Caught ahead of std::exception, its base, which would otherwise take it and report a serving
    // failure with status 1.
    std::cerr << program << ": cannot replay " << options.replay.string() << ": " << error.what()
              << "\n";
    return 2;
  } catch (const std::exception& error) {
    std::cerr << program << ": cannot serve on " << options.address << ":" << options.port << ": "
              << error.what() << "\n";
    return 1;
  }
  return 0;
}
