// The one interface through which an operation tells the program that runs it
// what happens, and lets that program do its own work in between.
//
// Re-entry points. The operations run on the caller's thread and block it;
// they call ProcessPendingEvents at exactly these points, and nowhere else:
//   - at the end of every completed receive, text or data (Engine::ReceiveText,
//     Engine::ReceiveData), after the state holds the response;
//   - after a downloaded file is in place and before its name is registered
//     (Engine::StoreFile).
// A window lets its pending events run there, so any handler may run in the
// middle of an operation: another operation (whose connect then fails with
// "Already connected." and which closes the connection, so the interrupted one
// fails at its next write or read), the marking choice (which changes the
// marks the running operation sees at later entries), the choice of the
// download directory (which changes where later files are stored), a read
// (which empties the list, so the running operation's next look at an entry
// throws), or a tick of the automatic download (a read and a download).
// Operations keep their own progress in locals, so each of these leaves the
// interrupted one in a defined state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "operations/Status.h"

namespace kavos {

class OperationHost {
 public:
  virtual ~OperationHost() = default;

  // Replaces the status line.
  virtual void ShowStatus(const Status& status) = 0;

  // The packet just taken, new or repeated.
  virtual void ShowPacket(uint16_t packet) = 0;

  // The list's height: set outright, or changed relative to what it is now
  // (a read started meanwhile may have set it anew).
  virtual void SetListHeight(int height) = 0;
  virtual void ChangeListHeight(int delta) = 0;

  // The minute timer of the automatic download: reads and downloads switch it
  // off while they run and on again at their end when automatic downloading is on.
  virtual bool AutomaticDownloadOn() const = 0;
  virtual void SwitchTimer(bool on) = 0;

  // Lets the program do the work that waited meanwhile (see the list above).
  virtual void ProcessPendingEvents() = 0;

  // A downloaded file of `bytes` bytes now lies complete and durable at `path`;
  // its name is registered after the re-entry point that follows.
  virtual void FileStored(const std::filesystem::path& /*path*/, std::size_t /*bytes*/) {}
};

// A host that shows nothing and runs nothing in between.
class QuietHost : public OperationHost {
 public:
  void ShowStatus(const Status&) override {}
  void ShowPacket(uint16_t) override {}
  void SetListHeight(int) override {}
  void ChangeListHeight(int) override {}
  bool AutomaticDownloadOn() const override { return false; }
  void SwitchTimer(bool) override {}
  void ProcessPendingEvents() override {}
};

}  // namespace kavos
