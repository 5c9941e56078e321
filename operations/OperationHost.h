// The one interface through which an operation tells the program that runs it
// what happens, and lets that program do its own work in between. Every
// method does nothing unless the program overrides it. The operations run on
// the caller's thread and block it.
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

  // A point: the program may do the work that waited meanwhile, even start another operation.
  // Called after every complete response (Receive.cpp) and after a stored file, before its name
  // is registered (StoreFile.cpp), and nowhere else; what a window runs there, and why each
  // interrupted operation stays in a defined state: docs/ARCHITECTURE.md, "Waits, points and
  // turns".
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
