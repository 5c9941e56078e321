// How far a download of the marked files has come: the share done of the bytes of the files
// planned, by the sizes their entries give (link/ListEntry.h), or by files where an entry gives
// none; and which file comes now, of how many. The marks may change while the files come (at
// the operation's points): a file beyond the plan adds nothing, and the share never passes 1.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kavos {

class EntryList;

class DownloadProgress {
 public:
  // A download of files of these sizes, in the order they come; none known: by files.
  explicit DownloadProgress(std::vector<std::optional<std::uint64_t>> sizes = {});
  // The plan of a download of the entries of `list` marked now.
  static DownloadProgress OfMarked(const EntryList& list);

  // The next file has started; `name` is the device's.
  void FileStarted(std::string name);
  // Bytes of the current file taken so far: all a packet costs.
  void Received(std::uint64_t bytes) { received_ = bytes; }
  // The current file has ended, however (stored, empty, skipped).
  void FileEnded();

  // From 0 to 1.
  double Share() const;
  int FileNumber() const { return fileNumber_; }  // from 1; 0 before the first file
  int FileCount() const { return static_cast<int>(weights_.size()); }
  const std::string& FileName() const { return name_; }

 private:
  // The current file's share of the whole, and of it the part taken.
  double CurrentWeight() const;
  double CurrentFraction() const;

  std::vector<std::optional<std::uint64_t>> sizes_;
  std::vector<double> weights_;  // each planned file's share of the whole
  double done_ = 0;              // the shares of the files that have ended
  int fileNumber_ = 0;
  bool inFile_ = false;
  std::string name_;
  std::uint64_t received_ = 0;
};

// The notification area's tooltip while files come: "Stahuje se soubor i z n: NAME (p %)".
QString DownloadProgressText(const DownloadProgress& progress);

}  // namespace kavos
