// The console program's side of an operation: progress as a terminal or a script wants it,
// the files stored, and the status line the window would show now, for a message's
// parenthesis.
//
// On a terminal, a download shows one line per file, never wider than the terminal (see
// ProgressLine.h): file k of n, the name, the percentage of the size the list gives, the bytes
// received of that size, the rate and the packet number. It is redrawn at most five times a
// second; when the device has not answered for a second or more, "waiting for the device (3 s)"
// stands in place of the rate and the packet, counting on while the engine waits. The line
// ends with "stored" when the file is stored, or "skipped: 0 bytes" when it came empty. A
// terminal that cannot redraw a line shows only that last line. Otherwise each stored file
// prints one line, its path, and a file that came empty is named on standard error. A file the
// device skips ends its line with that on a terminal, else it is named on standard error,
// even with -q (it makes the exit code). A delete names each deleted file on standard output.
// With --json nothing of this goes to standard output: the host keeps every file's result for
// the array printed at the end. With -v, every exchange with the device is one line on
// standard error.
//
// The engine blocks its thread in each read of the device, and the TCP client waits for bytes
// in one wait of the whole read time-out. Rather than cut the reads into slices in the link,
// which the window shares, a thread of the host's own draws the waiting line. That thread and
// the engine's calls write to the terminal only under one mutex, and the thread draws only
// while a file's line stands: FreshLine ends it before the program writes anything else.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "console/ConsoleConnection.h"
#include "console/ConsoleOptions.h"
#include "console/FileResults.h"
#include "console/ProgressLine.h"
#include "console/Terminal.h"
#include "operations/EngineState.h"
#include "operations/OperationHost.h"

namespace kavos::console {

// What standard output holds: lines for a person or a script, or one JSON text at the end.
enum class OutputForm { kLines, kJson };

class ConsoleHost : public OperationHost {
 public:
  ConsoleHost(Terminal& terminal, Verbosity verbosity, OutputForm form, const EngineState& state,
              ConsoleConnection& connection);
  ~ConsoleHost() override;
  ConsoleHost(const ConsoleHost&) = delete;
  ConsoleHost& operator=(const ConsoleHost&) = delete;

  // Before a download: how many files it will fetch, and by file name each one's size in bytes
  // as the list gives it (ListEntry::size).
  void PlanDownload(int files, std::unordered_map<std::string, std::optional<std::uint64_t>> sizes);

  // Ends a progress line that stands, so what the program writes next starts a line of its
  // own. Call it before writing to the terminal after an operation.
  void FreshLine();

  // The status the last operation left on the window's status line, if any.
  const std::optional<Status>& LastStatus() const { return lastStatus_; }
  // Files stored since the program started.
  int FilesStored() const { return filesStored_; }
  // The results of the files that ended since the last call, in order.
  std::vector<FileResult> TakeResults() { return std::exchange(results_, {}); }
  // What is told of each file's end as it comes, before the host's own work with it; none at
  // creation.
  void SetFileEndedHandler(std::function<void(const FileResult&)> handler) {
    fileEnded_ = std::move(handler);
  }

  void ShowStatus(const Status& status) override;
  void ShowPacket(uint16_t packet) override;
  void ProcessPendingEvents() override;
  void FileStored(const std::filesystem::path& path, std::size_t bytes) override;
  void EmptyFileSkipped() override;
  void FileEnded(const FileResult& result) override;

 private:
  using Clock = std::chrono::steady_clock;

  // All below run with mutex_ held.
  bool ShowsProgress() const;
  // Whether a file's lines go to the terminal on standard output.
  bool DrawsFileLines() const;
  void DeviceSkipped(const std::string& name);
  void StartFile(const std::string& name);
  FileProgress Progress(Clock::time_point now) const;
  bool DeviceSilent(Clock::time_point now) const;
  void DrawTransfer();
  void DrawLastLine(const std::string& line);
  void EndProgressLine();

  // The waiting line's thread: while a file's line stands, redraws it at the redraw pace
  // once the device has been silent for a while.
  void RedrawWhileWaiting();

  Terminal& terminal_;
  const Verbosity verbosity_;
  const OutputForm form_;
  const EngineState& state_;  // the engine's thread alone reads it
  ConsoleConnection& connection_;

  std::optional<Status> lastStatus_;
  int filesStored_ = 0;
  std::string lastRequest_;
  FileAction fileAction_ = FileAction::kDownload;  // what the running operation does with its files
  std::vector<FileResult> results_;
  std::function<void(const FileResult&)> fileEnded_;

  // Everything below is shared with the waiting line's thread, under mutex_.
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;    // the host ends: the thread returns
  bool fileActive_ = false;  // a file's transfer runs and its line may be drawn
  int plannedFiles_ = 0;
  std::unordered_map<std::string, std::optional<std::uint64_t>> sizes_;
  int fileNumber_ = 0;
  std::string fileName_;  // the device's bytes
  std::uint64_t received_ = 0;
  uint16_t packet_ = 0;
  Clock::time_point fileStart_;
  Clock::time_point lastHeard_;  // the last response, or the file's start
  Clock::time_point lastDrawn_;
  bool lineOpen_ = false;    // a progress line stands without its line end
  std::thread waitingLine_;  // started with the first file's line, joined at the end
};

}  // namespace kavos::console
