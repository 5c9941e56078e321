#include "console/Commands.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <exception>
#include <iostream>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "common/LocalPath.h"
#include "common/StayAwake.h"
#include "console/Check.h"
#include "console/ConsoleConnection.h"
#include "console/ConsoleHost.h"
#include "console/FileResults.h"
#include "console/Interrupt.h"
#include "console/ListOutput.h"
#include "console/Messages.h"
#include "console/RecordsCommands.h"
#include "console/Setup.h"
#include "console/TimeStampedLines.h"
#include "link/DeviceText.h"
#include "link/EntryFileName.h"
#include "link/ListEntry.h"
#include "link/TracedConnection.h"
#include "link/WireTrace.h"
#include "operations/Engine.h"
#include "operations/HistoryRecorder.h"
#include "operations/MarkedFileNames.h"

namespace kavos::console {
namespace {

// One command's run: the engine over the device connection, the shared state with the
// register, and the list that reads fill.
class CommandRun {
 public:
  CommandRun(const ConsoleOptions& options, const Setup& setup, Terminal& terminal,
             WireTrace* trace)
      : options_(options),
        setup_(setup),
        terminal_(terminal),
        trace_(trace),
        state_(setup.registerFile),
        host_(terminal, options.verbosity, options.json ? OutputForm::kJson : OutputForm::kLines,
              state_, connection_),
        engine_(traced_, state_, list_, host_),
        history_(setup.registerFile) {
    traced_.SetTrace(trace);
    connection_.Host = setup.host;
    connection_.Port = setup.port;
    state_.DownloadDir = setup.downloadDir;
    host_.SetFileEndedHandler(
        [this](const FileResult& result) { history_.FileEnded(result, HistoryWhere()); });
  }

  int Run() {
    switch (options_.command) {
      case Command::kList: return WithRegister(kReading, [this] { return List(); });
      case Command::kGet: return AwakeGet();
      case Command::kDelete: return Delete();
      case Command::kTest: return Test();
      case Command::kWatch: return Watch();
      case Command::kCheck: return RunCheck(options_, setup_, terminal_, trace_);
      case Command::kHistory: return PrintHistory(options_, setup_, terminal_);
      case Command::kForget: return ForgetNames(options_, setup_, terminal_);
    }
    return kExitUsage;
  }

 private:
  // Loads the register afresh (another program may have added to it), then runs `command`. A
  // command that only reads creates no file.
  static constexpr bool kReading = false;
  static constexpr bool kStoring = true;
  template <typename Body>
  int WithRegister(bool storing, Body command) {
    try {
      if (storing) {
        state_.Downloaded.Load();
      } else {
        state_.Downloaded.LoadForReading();
      }
    } catch (const std::exception& error) {
      terminal_.err << "kavos: cannot read the register " << setup_.registerFile.string() << ": "
                    << error.what() << "\n";
      return kExitFailed;
    }
    return command();
  }

  // get --new, --all or NAME...: the system stays awake while it runs, and a history that
  // could not be written is said once it ends.
  int AwakeGet() {
    int exitCode;
    {
      const StayAwake awake("kavos", "downloading files from the KAVOS disk");
      exitCode = WithRegister(kStoring, [this] { return Get(); });
    }
    SayHistoryProblem();
    return exitCode;
  }

  // Where the history's lines of this program happened, as the window's words name it.
  HistoryPlace HistoryWhere() const {
    std::string folder;
    try {
      const std::u8string utf8 = LocalFolder(setup_.downloadDir).u8string();
      folder.assign(utf8.begin(), utf8.end());
    } catch (const std::exception&) {
      folder = setup_.downloadDir;  // a folder text with no local form: as it stands
    }
    const std::u8string registerFile = setup_.registerFile.u8string();
    return {.by = HistoryBy::kKavos,
            .place = {.device = DeviceAddress(CurrentTarget()),
                      .folder = folder,
                      .registerFile = std::string(registerFile.begin(), registerFile.end()),
                      .readTimeout = connection_.ReadTimeout}};
  }

  // Once for each stretch of failed writes: the download went on without its history.
  void SayHistoryProblem() {
    const std::optional<HistoryProblem> problem = history_.TakeProblem();
    if (!problem) return;
    host_.FreshLine();
    terminal_.err << "kavos: cannot write the download history " << problem->file.string() << ": "
                  << problem->why << " (the files are stored and registered all the same)\n";
  }

  // Runs one engine operation with interrupts deferred and keeps its outcome; true when no
  // interrupt came meanwhile.
  template <typename Operation>
  bool RunOperation(Operation operation) {
    {
      DeferInterrupts deferred;
      outcome_ = operation();
    }
    // After the deferral: an interrupt that came before its end is seen here.
    return InterruptSignal() == 0;
  }

  int List() {
    if (!ReadList()) return Failed("reading the list");
    const std::vector<ListedFile> files = ListedFiles(list_, state_.Downloaded);
    if (options_.json) {
      PrintJsonList(files, terminal_.out);
    } else {
      PrintPlainList(files, terminal_.out);
    }
    return kExitDone;
  }

  int Get() {
    host_.TakeResults();  // a watch's earlier runs are told already
    if (!ReadList()) return Failed("reading the list");
    // Fetching what is new runs unattended (a timer, a watch): a file that fails for a reason
    // of its own is set aside so that it never holds up the others.
    const bool newOnly = options_.newOnly || options_.command == Command::kWatch;
    if (newOnly) {
      MarkNewFiles();
    } else if (options_.all) {
      list_.MarkEach([](const std::string&) { return true; });
    } else if (!MarkNamed()) {
      return kExitFailed;
    }
    std::unordered_map<std::string, std::optional<std::uint64_t>> sizes;
    int files = 0;
    for (int i = 0; i < list_.Count(); ++i) {
      if (!list_.Marked(i)) continue;
      const std::string name = EntryFileName(list_.Text(i));
      sizes[name] = ReadListEntry(list_.Text(i)).size;
      ++files;
    }
    if (files == 0) {
      if (options_.json) PrintResults();
      if (Chatty()) terminal_.out << "nothing to download\n";
      return kExitDone;
    }
    const std::vector<std::string> asked = MarkedNames();
    host_.PlanDownload(files, std::move(sizes));
    const FileFaults faults = newOnly ? FileFaults::kSetAside : FileFaults::kEndTheRun;
    if (!RunOperation([&] { return engine_.DownloadMarked(faults); })) return Interrupted();
    if (options_.json) PrintResults(asked);
    const std::size_t stored = outcome_.filesStored;
    if (!outcome_.ok()) {
      const int exitCode = Failed(OfFile("download"));
      terminal_.err << "kavos: " << stored << " of " << files
                    << " files stored before the failure\n";
      return exitCode;
    }
    if (Chatty()) {
      host_.FreshLine();
      terminal_.out << DownloadSummary(files) << "\n";
    }
    if (!outcome_.setAside.empty()) {
      // Each is named on its own line already (ConsoleHost); this is the count for the log.
      host_.FreshLine();
      const std::size_t setAside = outcome_.setAside.size();
      terminal_.err << "kavos: " << setAside << (setAside == 1 ? " file" : " files")
                    << " set aside, not downloaded\n";
      return kExitFailed;
    }
    return DoneOrSkipped();
  }

  // "4 of 5 files stored in FOLDER", or with the files not stored said apart: "3 stored in
  // FOLDER, 1 empty file skipped, 1 skipped by the device".
  std::string DownloadSummary(int files) const {
    // The folder as the file system names it, as each stored file's path is printed.
    const std::string folder = LocalFolder(setup_.downloadDir).string();
    const std::size_t stored = outcome_.filesStored;
    const std::size_t empty = outcome_.emptyFilesSkipped;
    const std::size_t skipped = outcome_.filesSkipped;
    if (empty == 0 && skipped == 0 && outcome_.setAside.empty()) {
      return std::to_string(stored) + " of " + std::to_string(files) + " files stored in " + folder;
    }
    std::string summary = std::to_string(stored) + " stored in " + folder;
    if (empty > 0) {
      summary +=
          ", " + std::to_string(empty) + (empty == 1 ? " empty file" : " empty files") + " skipped";
    }
    if (skipped > 0) summary += ", " + std::to_string(skipped) + " skipped by the device";
    if (const std::size_t setAside = outcome_.setAside.size(); setAside > 0) {
      summary += ", " + std::to_string(setAside) + " set aside";
    }
    return summary;
  }

  // Everything asked for done, or the device skipped some of it.
  int DoneOrSkipped() const { return outcome_.filesSkipped > 0 ? kExitSkipped : kExitDone; }

  // The file names of the marked entries, in list order: the files an operation is asked for.
  std::vector<std::string> MarkedNames() const {
    std::vector<std::string> names;
    for (int i = 0; i < list_.Count(); ++i) {
      if (list_.Marked(i)) names.push_back(EntryFileName(list_.Text(i)));
    }
    return names;
  }

  // --json: the results of the last operation's files, then the asked-for files it never came
  // to (the operation deals with them in the order asked).
  void PrintResults(const std::vector<std::string>& asked = {}) {
    const std::vector<FileResult> results = host_.TakeResults();
    const std::vector<std::string> unreached(
        asked.begin() + static_cast<std::ptrdiff_t>(std::min(results.size(), asked.size())),
        asked.end());
    PrintJsonResults(results, unreached, CurrentTarget(), terminal_.out);
    terminal_.out << std::flush;
  }

  Target CurrentTarget() const {
    return {connection_.Host, connection_.Port, connection_.ReadTimeout};
  }

  // The files the register lacks, but those the list gives as empty: they are never stored, so
  // never registered, and would be asked for at every run.
  void MarkNewFiles() {
    engine_.MarkNotDownloaded();
    for (int i = 0; i < list_.Count(); ++i) {
      if (list_.Marked(i) && ReadListEntry(list_.Text(i)).size == 0u) {
        list_.SetMarked(i, false);
      }
    }
  }

  int Delete() {
    if (!ReadList()) return Failed("reading the list");
    if (!MarkNamed()) return kExitFailed;
    std::unordered_set<std::string> confirmed = MarkedFileNames(list_);
    if (!options_.yes) {
      if (!terminal_.inIsTerminal) {
        terminal_.err << "kavos: not deleting without --yes: standard input is not a terminal "
                         "to ask on\n";
        return kExitUsage;
      }
      if (!Confirm(confirmed)) {
        if (options_.json) {
          PrintResults(MarkedNames());
        } else {
          terminal_.out << "nothing deleted\n";
        }
        return kExitDone;
      }
    }
    const std::vector<std::string> asked = MarkedNames();
    // Each deleted file is named as it goes (ConsoleHost).
    if (!RunOperation([&] { return engine_.DeleteMarked(confirmed); })) return Interrupted();
    if (options_.json) PrintResults(asked);
    if (!outcome_.ok()) return Failed(OfFile("delete"));
    return DoneOrSkipped();
  }

  int Test() {
    if (!RunOperation([this] { return engine_.TestConnection(); })) return Interrupted();
    if (!outcome_.ok()) return Failed("connection test");
    terminal_.out << ReadableText(outcome_.answer) << "\n";
    return kExitDone;
  }

  // get --new, then again every interval until a signal ends the program (while waiting it
  // ends at once; during a run, after the current exchange). A failed run is reported and
  // the next one goes ahead.
  int Watch() {
    for (;;) {
      const int exitCode = AwakeGet();
      if (exitCode > 128) return exitCode;
      const auto interval = std::chrono::minutes(options_.everyMinutes);
      if (options_.verbosity != Verbosity::kQuiet) {
        terminal_.out << "next run at "
                      << LocalClockTime(std::chrono::system_clock::now() + interval) << "\n"
                      << std::flush;
      }
      std::this_thread::sleep_for(interval);
    }
  }

  bool ReadList() {
    return RunOperation([this] { return engine_.ReadList(); }) && outcome_.ok();
  }

  // Marks the entries of the names on the command line; false, with every missing name
  // reported, when one is not on the list. A name matches as typed (converted to the device's
  // code page) or byte for byte.
  bool MarkNamed() {
    std::unordered_set<std::string> wanted;
    for (const std::string& name : options_.names) {
      wanted.insert(name);
      wanted.insert(kavos::DeviceText(name));
    }
    std::unordered_set<std::string> found;
    list_.MarkEach([&](const std::string& entry) {
      const std::string name = EntryFileName(entry);
      if (!wanted.contains(name)) return false;
      found.insert(name);
      return true;
    });
    bool all = true;
    for (const std::string& name : options_.names) {
      if (found.contains(name) || found.contains(kavos::DeviceText(name))) continue;
      host_.FreshLine();
      terminal_.err << "kavos: no file " << name << " on the device\n";
      all = false;
    }
    return all;
  }

  // Asks on the terminal; true for a yes (Czech "a" or "ano" too).
  bool Confirm(const std::unordered_set<std::string>& names) {
    terminal_.out << "Delete " << names.size() << (names.size() == 1 ? " file" : " files")
                  << " on the device:";
    for (const std::string& name : names) terminal_.out << " " << ReadableText(name);
    terminal_.out << "? [y/N] " << std::flush;
    std::string answer;
    std::getline(std::cin, answer);
    // An answer ended by the end of input (Ctrl-D) leaves the cursor on the question's line.
    if (std::cin.eof()) terminal_.out << "\n" << std::flush;
    std::transform(answer.begin(), answer.end(), answer.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return answer == "y" || answer == "yes" || answer == "a" || answer == "ano";
  }

  // "download of NAME", or "download" when the operation ended before its first file.
  std::string OfFile(const std::string& what) const {
    return outcome_.file.empty() ? what : what + " of " + ReadableText(outcome_.file);
  }

  // Reports the failure of the last operation and returns the exit code for it.
  int Failed(const std::string& what) {
    if (InterruptSignal() != 0) return Interrupted();
    host_.FreshLine();
    terminal_.err << "kavos: "
                  << FailureMessage(what, outcome_, host_.LastStatus(), CurrentTarget()) << "\n";
    return DeviceNotReached(outcome_) ? kExitNoConnection : kExitFailed;
  }

  int Interrupted() {
    host_.FreshLine();
    terminal_.err << "kavos: stopped by " << InterruptName();
    if (!setup_.downloadDir.empty()) {
      terminal_.err << "; " << host_.FilesStored() << " files stored and registered, none in part";
    }
    terminal_.err << "\n";
    return InterruptedExitCode(InterruptSignal());
  }

  // Whether a person reads standard output: the summaries are for them.
  bool Chatty() const {
    return options_.verbosity != Verbosity::kQuiet && terminal_.outIsTerminal && !options_.json;
  }

  const ConsoleOptions& options_;
  const Setup& setup_;
  Terminal& terminal_;
  WireTrace* trace_;  // the engine's and the check's, or null
  ConsoleConnection connection_;
  TracedConnection traced_{connection_};  // what the engine speaks through
  EngineState state_;
  VectorEntryList list_;
  ConsoleHost host_;
  Engine engine_;
  HistoryRecorder history_;
  Outcome outcome_;  // of the last operation
};

int RunCommand(const ConsoleOptions& options, const Setup& setup, Terminal& terminal) {
  std::unique_ptr<WireTrace> trace;
  if (options.traceFile) {
    try {
      trace =
          WireTrace::ToFile(*options.traceFile, options.traceData,
                            "kavos " KAVOS_VERSION " " + std::string(CommandName(options.command)));
    } catch (const std::exception& error) {
      terminal.err << "kavos: " << error.what() << "\n";
      return kExitUsage;
    }
  }
  if (options.command != Command::kWatch) {
    return CommandRun(options, setup, terminal, trace.get()).Run();
  }
  // A watch runs for hours: each of its lines says when it was written.
  TimeStampedLines outLines(terminal.out.rdbuf()), errLines(terminal.err.rdbuf());
  std::ostream out(&outLines), err(&errLines);
  Terminal stamped{out,
                   err,
                   terminal.outIsTerminal,
                   terminal.inIsTerminal,
                   terminal.redrawsLine,
                   terminal.columns - kTimeStampColumns};
  return CommandRun(options, setup, stamped, trace.get()).Run();
}

}  // namespace

int RunOptions(const ConsoleOptions& options, const std::filesystem::path& programFolder,
               Terminal& terminal) {
  try {
    const Setup setup = ResolveSetup(options, programFolder);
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
