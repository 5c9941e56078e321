// What the programs write into the download history (records/DownloadHistory.h) of what the
// engine tells them: the line each file's end adds, the line of an automatic run that failed
// and of the first one that succeeded after it. The window and kavos record through one
// HistoryRecorder each, so both word their lines alike: names as the list shows them, causes
// in the window's words (ReasonWords.h).
//
// A history that cannot be written never stops a download: the recorder keeps the failure for
// its program to say, once for each stretch of failed writes.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "operations/FileResult.h"
#include "operations/ReasonWords.h"
#include "records/DownloadHistory.h"

namespace kavos {

// Who wrote an event, and where it happened: the device, the folder and the register, as the
// causes name them.
struct HistoryPlace {
  HistoryBy by = HistoryBy::kWindow;
  FailurePlace place{};
};

// The line that the end of `result` adds to the history at `at`: a stored file's, with its
// size and folder; a file passed over for a reason of its own, with its cause. None for the
// other ends: an empty file, a file the device skipped, a delete, or the failure that ends a
// run (an automatic run's line tells that).
std::optional<HistoryLine> HistoryLineOf(const FileResult& result, const HistoryPlace& where,
                                         Seconds at);

// Why the history could not be written: the file and the error's text (UTF-8, English).
struct HistoryProblem {
  std::filesystem::path file;
  std::string why;
};

class HistoryRecorder {
 public:
  using Clock = std::function<std::chrono::system_clock::time_point()>;

  // The history beside `registerFile`; each line takes its time from `clock`.
  explicit HistoryRecorder(const std::filesystem::path& registerFile,
                           Clock clock = std::chrono::system_clock::now);

  // Each adds its line, if any, and never throws.
  void FileEnded(const FileResult& result, const HistoryPlace& where);
  // An automatic run failed: `cause` says what the program showed of it (UTF-8).
  void RunFailed(const HistoryPlace& where, const std::string& cause);
  // The first automatic run that succeeded after failed ones.
  void RunRecovered(const HistoryPlace& where);

  // The failure of the last write, when it is the first of its stretch and not yet taken.
  std::optional<HistoryProblem> TakeProblem() { return std::exchange(problem_, std::nullopt); }

  const DownloadHistory& History() const { return history_; }
  Seconds Now() const;

 private:
  void Add(const HistoryLine& line);

  DownloadHistory history_;
  Clock clock_;
  std::optional<HistoryProblem> problem_;
  bool failing_ = false;  // the last write failed: the failure has been kept once already
};

}  // namespace kavos
