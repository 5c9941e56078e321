// The one interface through which an operation tells the program that runs it
// what happens, and lets that program do its own work in between. Every
// method does nothing unless the program overrides it.
//
// Re-entry points. The operations run on the caller's thread and block it;
// they call ProcessPendingEvents at exactly these points, and nowhere else:
//   - at the end of every completed receive, text or data, after the state
//     holds the response (Receive.cpp);
//   - after a downloaded file is in place and before its name is registered
//     (StoreFile.cpp).
// A window lets its pending events run there, so any handler may run in the
// middle of an operation: another operation (whose connect then fails with
// "Already connected." and which closes the connection, so the interrupted one
// fails at its next write or read), the marking choice (which changes the
// marks the running operation sees at later entries), the choice of the
// download directory (which changes where later files are stored), a read
// (which empties the list, so the running operation's next look at an entry
// throws, and which reports ListReadStarted anew in the middle of a read), or a
// tick of the automatic download (a read and a download). Operations keep
// their own progress in locals, so each of these leaves the interrupted one in
// a defined state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "operations/FileResult.h"
#include "operations/Status.h"

namespace kavos {

class OperationHost {
 public:
  virtual ~OperationHost() = default;

  // Replaces the status line.
  virtual void ShowStatus(const Status& /*status*/) {}

  // The packet just taken, new or repeated.
  virtual void ShowPacket(uint16_t /*packet*/) {}

  // A read has emptied the list and starts filling it.
  virtual void ListReadStarted() {}
  // The read has appended its `listed`-th entry (counted by this read alone).
  virtual void EntryAppended(std::size_t /*listed*/) {}
  // The device has ended the list after `listed` entries.
  virtual void ListEnded(std::size_t /*listed*/) {}

  // Lets the program do the work that waited meanwhile (see the list above).
  virtual void ProcessPendingEvents() {}

  // A downloaded file of `bytes` bytes now lies complete and durable at `path`;
  // its name is registered after the re-entry point that follows.
  virtual void FileStored(const std::filesystem::path& /*path*/, std::size_t /*bytes*/) {}

  // The file being downloaded came complete with no bytes at all: it is neither stored nor
  // registered, so a later run asks for it again.
  virtual void EmptyFileSkipped() {}

  // A file of a download or a delete has ended, each file once, in the order the operation
  // dealt with them: stored or empty (after FileStored or EmptyFileSkipped), deleted, skipped
  // by the device, refused, or failed (the operation then ends). A file the operation never
  // came to is not reported.
  virtual void FileEnded(const FileResult& /*result*/) {}
};

}  // namespace kavos
