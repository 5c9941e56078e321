// How one automatic run (a tick's read of the list and download of the marked files) ended:
// what the notification area's icon, its tooltip and the notifications say of it.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace kavos {

struct AutomaticRun {
  QDateTime endedAt;
  bool failed = false;      // the read or the download failed, or an error ended the run
  QString statusText;       // the status line at the run's end, or the error that ended it
  QString cause;            // why it failed, and where (the status line's cause); may be empty
  QStringList storedFiles;  // the files stored, by their names on this disk, in order
  QString downloadFolder;   // where they were stored, as local text
  QString device;           // the device's address and port, "host:port"
};

}  // namespace kavos
