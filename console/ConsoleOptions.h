// The console program's command line: one command (list, get, delete, test, watch, check,
// history, forget), its options and names, in the style of git and rclone. Options may stand
// before or after the command; "--" ends them, so a name may start with "-".
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "records/IsoTime.h"

namespace kavos::console {

// Exit codes.
inline constexpr int kExitDone = 0;
inline constexpr int kExitFailed = 1;        // an operation failed
inline constexpr int kExitUsage = 2;         // bad usage, or nothing says where to store
inline constexpr int kExitNoConnection = 3;  // the device could not be reached
// Nothing failed, but the device skipped a file that was asked for (it answered the request
// with neither its go-ahead nor a refusal): not everything asked for was done.
inline constexpr int kExitSkipped = 4;

enum class Command { kList, kGet, kDelete, kTest, kWatch, kCheck, kHistory, kForget };
enum class Verbosity { kQuiet, kNormal, kVerbose };

// The program that reads the command line: kavos, or kavosw, its twin without a console
// window (Windows), which takes --log FILE besides and names itself in its help and errors.
enum class Program { kConsole, kWindowless };
struct ConsoleOptions {
  Command command = Command::kList;
  std::vector<std::string> names;  // as typed: UTF-8 on a terminal
  bool json = false;               // list, get, delete, check, history
  bool newOnly = false;            // get --new
  bool all = false;                // get --all
  bool yes = false;                // delete without asking
  int everyMinutes = 0;            // watch
  std::optional<Seconds> since;    // history: the events from this instant on
  Verbosity verbosity = Verbosity::kNormal;
  // Overrides of what the settings file says, and of where the records are.
  std::optional<std::string> host;
  std::optional<int> port;
  std::optional<std::string> dir;
  std::optional<std::filesystem::path> settingsFile;
  std::optional<std::filesystem::path> registerFile;
  std::optional<std::filesystem::path> logFile;  // kavosw: where what it prints goes
  // A wire trace of every exchange with the device, and whether it keeps file contents whole.
  std::optional<std::filesystem::path> traceFile;
  bool traceData = false;
};

// What the program prints and returns instead of running a command: the help or the
// version on standard output (exit 0), or a usage error on standard error (exit 2).
struct EarlyExit {
  std::string text;
  int exitCode;
  // kavosw: the log file named before the help, the version or the problem, if any.
  std::optional<std::filesystem::path> logFile;
};

inline constexpr int kLongestInterval = 24 * 60;  // watch --every, in minutes

// kavosw's log: the size past which it is moved aside, and how many such old logs are kept.
inline constexpr std::uintmax_t kLogSizeBound = 1024 * 1024;
inline constexpr int kOldLogsKept = 3;

// The program's name as its help and its errors give it: "kavos" or "kavosw".
std::string_view ProgramName(Program program);

// The command's word on the command line ("get").
std::string_view CommandName(Command command);

// Reads the arguments that follow the program name.
std::variant<ConsoleOptions, EarlyExit> ParseCommandLine(const std::vector<std::string>& arguments,
                                                         Program program = Program::kConsole);

}  // namespace kavos::console
