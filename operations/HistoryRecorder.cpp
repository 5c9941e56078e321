#include "operations/HistoryRecorder.h"

#include "link/DeviceText.h"

namespace kavos {
namespace {

// A path in UTF-8 on every system, as the history's text is.
std::string Utf8(const std::filesystem::path& path) {
  const std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
}

// The event a file's end stands for in the history, if any.
std::optional<HistoryEvent> EventOf(FileEnd end) {
  switch (end) {
    case FileEnd::kStored: return HistoryEvent::kStored;
    case FileEnd::kSetAside: return HistoryEvent::kSetAside;
    case FileEnd::kEmpty:
    case FileEnd::kDeleted:
    case FileEnd::kSkipped:
    case FileEnd::kRefused:
    case FileEnd::kFailed: return std::nullopt;
  }
  return std::nullopt;
}

// The cause of a file's end in the window's words, with the device or the folder it concerns.
std::string CauseOf(const FileResult& result, const FailurePlace& place) {
  Outcome outcome;
  outcome.file = result.name;
  outcome.cause = result.cause;
  outcome.reason = result.reason;
  return ReasonWords(outcome, place, ReadableText);
}

// A folder as a stored file's line names it: without a separator at its end ("/home/eva/dl/"
// gives "/home/eva/dl"), but a root's own.
std::string FolderText(const std::string& utf8) {
  const std::filesystem::path folder(std::u8string(utf8.begin(), utf8.end()));
  if (folder.has_filename() || !folder.has_relative_path()) return utf8;
  return Utf8(folder.parent_path());
}

HistoryLine RunLine(HistoryEvent event, const HistoryPlace& where, Seconds at) {
  return {.time = at,
          .event = event,
          .by = where.by,
          .device = where.place.device,
          .folder = FolderText(where.place.folder)};
}

}  // namespace

std::optional<HistoryLine> HistoryLineOf(const FileResult& result, const HistoryPlace& where,
                                         Seconds at) {
  const std::optional<HistoryEvent> event = EventOf(result.end);
  if (!event) return std::nullopt;
  HistoryLine line = RunLine(*event, where, at);
  line.file = ReadableText(result.name);
  if (*event == HistoryEvent::kStored) {
    line.bytes = result.bytes;
    line.folder = Utf8(result.path.parent_path());
  } else {
    line.cause = CauseOf(result, where.place);
  }
  return line;
}

HistoryRecorder::HistoryRecorder(const std::filesystem::path& registerFile, Clock clock)
    : history_(registerFile), clock_(std::move(clock)) {}

Seconds HistoryRecorder::Now() const {
  return std::chrono::time_point_cast<std::chrono::seconds>(clock_());
}

void HistoryRecorder::FileEnded(const FileResult& result, const HistoryPlace& where) {
  if (std::optional<HistoryLine> line = HistoryLineOf(result, where, Now())) Add(*line);
}

void HistoryRecorder::RunFailed(const HistoryPlace& where, const std::string& cause) {
  HistoryLine line = RunLine(HistoryEvent::kFailed, where, Now());
  line.cause = cause;
  Add(line);
}

void HistoryRecorder::RunRecovered(const HistoryPlace& where) {
  Add(RunLine(HistoryEvent::kRecovered, where, Now()));
}

void HistoryRecorder::Add(const HistoryLine& line) {
  try {
    history_.Append(line);
    failing_ = false;
  } catch (const std::exception& error) {
    if (!std::exchange(failing_, true)) problem_ = {history_.File(), error.what()};
  }
}

}  // namespace kavos
