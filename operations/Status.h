// What an operation reports on the status line, as a fact rather than words:
// the program that runs the operation chooses the words (the window shows its
// Czech texts). `bytes` is the device's own text or a file name, in the
// device's 8-bit code page.
#pragma once

#include <cstddef>
#include <string>

namespace kavos {

enum class StatusKind {
  kReading,          // a read of the list has started
  kReadDone,         // the list ended; `entries` entries were added
  kReadFailed,       // a response of the listing did not arrive
  kDeviceText,       // the device's own text: its refusal, or its answer to the test
  kDownloading,      // the file `bytes` is being downloaded
  kDownloadFailed,   // the download of `bytes` failed
  kAllDownloaded,    // every marked entry has been dealt with
  kDeleting,         // the file `bytes` is being deleted
  kDeleteFailed,     // the delete of `bytes` failed
  kAllDeleted,       // every marked entry has been dealt with
  kConnectionError,  // an exception ended an operation, or a receive failed: `place` says where
};

// The places a connection error is reported from, numbered as the status line shows them.
enum class ConnectionErrorPlace {
  kReadingError = 1,
  kDownloadingError = 2,
  kDeletingError = 3,
  kTestingError = 4,
  kTextReceiveError = 5,
  kDataReceiveError = 6,
};

struct Status {
  StatusKind kind;
  std::string bytes{};
  std::size_t entries = 0;       // for kReadDone
  ConnectionErrorPlace place{};  // for kConnectionError
  // For kConnectionError: the failure in words (UTF-8, English), such as
  // "Connection refused" or "Disk full", for a program that names the cause.
  std::string cause{};
};

}  // namespace kavos
