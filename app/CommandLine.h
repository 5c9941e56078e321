// What the client does with its command line, and how it ends when no window
// can be opened. Both run before the application object exists, so --help and
// --version answer on a machine without a display, and a missing display ends
// the program with one line and exit code 1 instead of Qt's abort.
#pragma once

#include <QtGlobal>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kavos {

// Exit codes beside 0.
inline constexpr int kExitNoWindow = 1;  // no display, or the platform failed to start
inline constexpr int kExitBadArguments = 2;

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

// The reason why no window can be opened, when the environment names no
// display (no DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM) on a system whose
// windows need one; nothing otherwise. Environment values are passed in so
// that the rule can be tested.
std::optional<std::string> MissingDisplay(const char* display, const char* waylandDisplay,
                                          const char* qpaPlatform);
// The same, for this process's environment.
std::optional<std::string> MissingDisplay();

// Guards the creation of the application object: while it lives, the
// platform's messages (categories qt.qpa.*) are held back, and a fatal
// failure to start the platform writes "<program>: cannot open the window:
// <the platform's first message>" to stderr and ends the process with
// kExitNoWindow. When the guard ends, held messages are passed on as usual.
class PlatformStartGuard {
 public:
  explicit PlatformStartGuard(std::string program);
  ~PlatformStartGuard();
  PlatformStartGuard(const PlatformStartGuard&) = delete;
  PlatformStartGuard& operator=(const PlatformStartGuard&) = delete;

 private:
  static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& message);
};

}  // namespace kavos
