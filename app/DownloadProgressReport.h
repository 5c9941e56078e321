// Tells the window's surroundings (the taskbar entry, the notification area's tooltip) how a
// download of the marked files goes, by a button or an automatic run: its start, how far it has
// come, at most four times a second while files come, and how it ended. A packet costs a
// number stored; the pace's timer reads it. A download started at one of another's points (it
// fails at its connect) is part of the one running.
#pragma once

#include <QObject>
#include <QTimer>

#include "app/DownloadProgress.h"

namespace kavos {

class EntryList;

class DownloadProgressReport : public QObject {
  Q_OBJECT

 public:
  DownloadProgressReport();

  // A download of the entries of `list` marked now starts.
  void Started(const EntryList& list);
  // The engine's reports while it runs (nothing outside a download).
  void FileStarted(const std::string& name);
  void Received(std::uint64_t bytes) { progress_.Received(bytes); }
  void FileEnded();
  // The download has ended, `failed` or not.
  void Ended(bool failed);

 signals:
  void DownloadStarted();
  // Where the download stands: as its first file starts, then at the pace while it changes,
  // and at its end. Only for a download with files planned.
  void DownloadProgressed(const kavos::DownloadProgress& progress);
  void DownloadEnded(bool failed);

 private:
  void Tell();

  QTimer pace_;
  DownloadProgress progress_;
  int running_ = 0;  // downloads started and not yet ended, one inside the other
  double toldShare_ = -1;
  int toldFile_ = -1;
};

}  // namespace kavos
