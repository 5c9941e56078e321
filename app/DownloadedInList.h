// Which of the list's entries the register holds, shown in the list (ui/FileListModel.h) and
// following the register as it stands on disk: looked at after each read of the list and each
// stored file, and every few seconds, when another program (kavos from a timer) or a hand may
// have changed the file. A look costs the file's stamp alone until the file has changed.
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <optional>

#include "common/FileStamp.h"

namespace kavos {

class DownloadedRegister;
class FileListModel;

class DownloadedInList : public QObject {
 public:
  // `waiting` says whether the window waits for the device: the timer's looks wait for the next
  // one, as no other work may touch the register meanwhile.
  DownloadedInList(DownloadedRegister& downloaded, FileListModel& list,
                   std::function<bool()> waiting);

  // When the register's file changed since the last look, takes it as it stands and shows it.
  void Follow();

 private:
  DownloadedRegister& downloaded_;
  FileListModel& list_;
  std::function<bool()> waiting_;
  QTimer look_;
  std::optional<FileStamp> seen_;
  bool looked_ = false;
};

}  // namespace kavos
