// The console program's side of an operation: progress as a terminal or a script wants it,
// the files stored, and the status line the window would show now, for a message's
// parenthesis.
//
// On a terminal, a download shows one line per file (file k of n, bytes of the size the entry
// gives, rate, packet number), redrawn at most five times a second and ended when the file is
// stored; a terminal that cannot redraw a line shows only that last line. Otherwise each stored
// file prints one line: its path. With -v, every exchange with the device is one line on
// standard error.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "console/ConsoleConnection.h"
#include "console/Options.h"
#include "console/Terminal.h"
#include "operations/EngineState.h"
#include "operations/OperationHost.h"

namespace kavos::console {

class ConsoleHost : public OperationHost {
 public:
  ConsoleHost(Terminal& terminal, Verbosity verbosity, const EngineState& state,
              ConsoleConnection& connection);

  // Before a download: how many files it will fetch, and each one's size text by file name.
  void PlanDownload(int files, std::unordered_map<std::string, std::string> sizes);

  // The status the last operation left on the window's status line, if any.
  const std::optional<Status>& LastStatus() const { return lastStatus_; }
  // Files stored since the program started.
  int FilesStored() const { return filesStored_; }

  void ShowStatus(const Status& status) override;
  void ShowPacket(uint16_t packet) override;
  void ProcessPendingEvents() override;
  void FileStored(const std::filesystem::path& path, std::size_t bytes) override;

 private:
  using Clock = std::chrono::steady_clock;

  bool ShowsProgress() const;
  void DrawProgress(std::string_view state, bool force);
  void EndProgressLine();

  Terminal& terminal_;
  Verbosity verbosity_;
  const EngineState& state_;
  ConsoleConnection& connection_;

  std::optional<Status> lastStatus_;
  int filesStored_ = 0;

  // The download's progress.
  int plannedFiles_ = 0;
  std::unordered_map<std::string, std::string> sizes_;
  int fileNumber_ = 0;
  std::string fileName_;
  uint16_t packet_ = 0;
  Clock::time_point fileStart_;
  Clock::time_point lastDrawn_;
  bool lineOpen_ = false;  // a progress line stands without its line end
  std::string lastRequest_;
};

}  // namespace kavos::console
