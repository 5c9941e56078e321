// What the client does with its command line. It runs before the application object exists,
// so --help and --version answer on a machine without a display.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/ExitCodes.h"

namespace kavos {

// How the window starts.
struct StartOptions {
  bool minimized = false;  // hidden in the notification area, or minimized where there is none
  // A wire trace of every exchange with the device, and whether it keeps file contents whole.
  std::optional<std::filesystem::path> traceFile;
  bool traceData = false;
};

// Reads the arguments that follow the program name. The client takes --minimized (what the
// start at logon gives it), --trace FILE and --trace-data, --help (usage on `out`) and
// --version (one line on `out`).
// Returns the exit code when the program ends here: 0 after --help or --version,
// kExitBadArguments after one line on `err` naming the first argument it refuses (any refused
// argument wins over --help). Returns the start's options when the window should open.
std::variant<int, StartOptions> HandleCommandLine(std::string_view program,
                                                  const std::vector<std::string>& arguments,
                                                  std::ostream& out, std::ostream& err);

}  // namespace kavos
