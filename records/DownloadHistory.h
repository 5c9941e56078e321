// The download history: what the collector did, one line per event, in a file beside the
// register (`history.csv` beside `downloaded.txt`), for a person, a spreadsheet and the
// programs' own views of it. Each line gives the local time with its offset, the event, the
// device's address, the file's name as the list shows it, its size, the folder it went to, who
// did it (the window, an automatic run, kavos) and, for a failure or a file set aside, the
// cause. The register alone says what is downloaded; the history only tells.
//
// CSV as RFC 4180 has it: UTF-8, a header line, fields parted by commas and quoted where they
// hold a comma or a quote, lines ended by CR LF. A field never holds a line end (control
// characters become blanks), so every line of the file is one event.
//
// Every writer takes the register's lock (DownloadedRegister.h) while it appends, so the
// window, kavos and a timer's run write one file between them, each line whole: a write that
// fails is cut off again, and a line left unended by a program that was killed is cut off
// before the next one. The file stays within a bound: the line that would carry it past
// kHistorySizeBound first moves it aside as the one older file (`history.old.csv`), replacing
// the older one before it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/IsoTime.h"

namespace kavos {

inline constexpr std::uintmax_t kHistorySizeBound = 1024 * 1024;

enum class HistoryEvent {
  kStored,     // a file was stored (and registered)
  kSetAside,   // an unattended run passed a file over, for a reason of its own
  kFailed,     // an automatic run failed
  kRecovered,  // the first automatic run that succeeded after failures
};

enum class HistoryBy { kWindow, kAutomatic, kKavos };

struct HistoryLine {
  Seconds time{};
  HistoryEvent event = HistoryEvent::kStored;
  HistoryBy by = HistoryBy::kWindow;
  std::string device{};                  // "host:port"
  std::string file{};                    // UTF-8, as the list shows it; may be empty
  std::optional<std::uint64_t> bytes{};  // a stored file's size
  std::string folder{};                  // UTF-8: where the file went, or would have gone
  std::string cause{};                   // UTF-8: why it failed or was set aside
  // As read from the file: the time as written there, with the writer's offset.
  std::string timeText{};
};

// The words of the file for an event and a writer ("stored", "set aside", "failed",
// "recovered"; "window", "automatic", "kavos").
std::string_view EventWord(HistoryEvent event);
std::string_view ByWord(HistoryBy by);

// The history beside `registerFile`: "downloaded.txt" gives "history.csv", "dilna.downloaded.txt"
// "dilna.history.csv", any other name its stem followed by ".history.csv".
std::filesystem::path HistoryFileBeside(const std::filesystem::path& registerFile);
// The one older file of `history`: "history.csv" gives "history.old.csv".
std::filesystem::path OlderHistoryFile(const std::filesystem::path& history);

// The header line and one event's line, each ended by CR LF; its time in local time.
std::string HistoryHeader();
std::string HistoryText(const HistoryLine& line);
// The events of a history file's text, in order: the header, and any line that does not read
// as an event (an unknown word, a time that is none), are passed over.
std::vector<HistoryLine> ParseHistory(std::string_view text);

class DownloadHistory {
 public:
  // The history beside `registerFile`, written under the register's lock.
  explicit DownloadHistory(const std::filesystem::path& registerFile);

  // Appends `line` under the lock, first moving the file aside when the line would carry it
  // past its bound; a new file starts with the header. Throws InOutError when the lock or the
  // file cannot be written; the file then holds what it held before.
  void Append(const HistoryLine& line) const;

  // Every event of the older file and then of this one, in order, read under the lock where its
  // file exists (a program that only reads creates nothing). Missing files read as empty. Throws
  // InOutError when a file that is there cannot be read.
  std::vector<HistoryLine> Read() const;

  const std::filesystem::path& File() const { return file_; }

 private:
  std::filesystem::path file_;
  std::filesystem::path lockFile_;
};

}  // namespace kavos
