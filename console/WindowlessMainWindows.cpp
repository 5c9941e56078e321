// kavosw: kavos without a console window, as pythonw.exe is python.exe without one, for the
// Task Scheduler. A program of the Windows GUI subsystem (so no console opens when a task
// starts it) that opens no window: it reads the same command line (and --log FILE), runs the
// same commands with the same records, ends with the same exit codes, and writes what kavos
// prints to a file, both streams, into a log file kept within a bound size (LogFile.h).
//
// Without a console there are no console events: a task that is ended (End, its time limit)
// ends the process at once. A file being received then is not stored at all (files are stored
// whole or not), and the temporary file it leaves is removed by the next download.
#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "common/RunningMark.h"
#include "common/SystemApiWindows.h"
#include "console/Commands.h"
#include "console/ConsoleOptions.h"
#include "console/LogFile.h"
#include "console/ProgramFolder.h"
#include "console/Terminal.h"
#include "console/TimeStampedLines.h"
#include "records/RecordsFolder.h"

namespace kavos::console {
namespace {

constexpr const char* kDefaultLogName = "kavosw.log";

// --log FILE, else kavosw.log beside the settings and the register: beside a portable copy,
// else in the user's folder (%APPDATA%\kavos-client).
std::filesystem::path LogPath(const std::optional<std::filesystem::path>& named,
                              const std::filesystem::path& programFolder) {
  if (named) return *named;
  return kavos::ChooseRecordsFolder(programFolder, kavos::PerUserFolder()).folder / kDefaultLogName;
}

std::string Stamp() { return "==== " + LocalDateAndTime(std::chrono::system_clock::now()) + " "; }

std::string CommandLine(const std::vector<std::string>& arguments) {
  std::string line = "kavosw";
  for (const std::string& argument : arguments) line += " " + argument;
  return line;
}

// With no log to write to, the debugger's output (DebugView shows it) is the one place left
// to say why.
void ReportUnwritableLog(const std::filesystem::path& log) {
  OutputDebugStringW((L"kavosw: cannot write its log " + log.wstring() + L"\n").c_str());
}

}  // namespace
}  // namespace kavos::console

int main(int argc, char* argv[]) {
  using namespace kavos::console;
  kavos::MarkProgramRunning();  // for the installer: while this runs, its files are in use
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const auto parsed = ParseCommandLine(arguments, Program::kWindowless);
  const auto* early = std::get_if<EarlyExit>(&parsed);
  const std::filesystem::path programFolder = ProgramFolder(argc > 0 ? argv[0] : "kavosw");
  LogFile log(
      LogPath(early ? early->logFile : std::get<ConsoleOptions>(parsed).logFile, programFolder),
      kLogSizeBound, kOldLogsKept);
  std::ostream out(&log);
  out << Stamp() << CommandLine(arguments) << "\n" << std::flush;
  if (!out) {
    ReportUnwritableLog(log.Path());
    return kExitUsage;
  }
  int exitCode = 0;
  if (early) {
    out << early->text;
    exitCode = early->exitCode;
  } else {
    // What kavos prints to a file: no progress line, one line per stored file, no question.
    Terminal terminal{.out = out, .err = out, .outIsTerminal = false, .inIsTerminal = false};
    exitCode = RunOptions(std::get<ConsoleOptions>(parsed), programFolder, terminal);
  }
  out << Stamp() << "exit code " << exitCode << "\n" << std::flush;
  return exitCode;
}
