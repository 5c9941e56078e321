// The window as the host of the engine's operations: the status line, the
// packet label, the list's height, the event loop (at the operations' points, and while the
// TCP client waits), the minute timer of the automatic download, a download's progress and
// the register's entries in the list.
#pragma once

#include <filesystem>
#include <utility>
#include <vector>

#include "link/WaitingHost.h"
#include "operations/AutomaticDownload.h"
#include "operations/OperationHost.h"

namespace kavos {

class DownloadedInList;
class DownloadProgressReport;
class PacketLabel;
class TForm1;

class WindowHost : public OperationHost, public AutomaticDownload, public WaitingHost {
 public:
  WindowHost(TForm1& form, PacketLabel& packetLabel, DownloadProgressReport& progress,
             DownloadedInList& downloadedInList)
      : form_(form),
        packetLabel_(packetLabel),
        progress_(progress),
        downloadedInList_(downloadedInList) {}

  void ShowStatus(const Status& status) override;
  void ShowPacket(uint16_t packet) override;
  void ListReadStarted() override;
  void EntryAppended(std::size_t listed) override;
  void ListEnded(std::size_t listed) override;
  // A point: the handlers held meanwhile run, then every pending event (docs/ARCHITECTURE.md,
  // "Waits, points and turns").
  void ProcessPendingEvents() override;
  // A turn: lets the window system's events through; the user's input stays queued and every
  // handler that starts is held.
  void WhileWaiting() noexcept override;

  bool On() const override;
  void SwitchTimer(bool running) override;

  // The files stored from now on are kept, by their paths, until taken.
  void FileStored(const std::filesystem::path& path, std::size_t bytes) override;
  void StartCollectingStoredFiles() { storedFiles_.clear(); }
  std::vector<std::filesystem::path> TakeStoredFiles() { return std::exchange(storedFiles_, {}); }
  // Each file's end goes into the download history (TForm1::History), moves the progress on
  // and, once stored, ticks its entries in the list.
  void FileEnded(const FileResult& result) override;

 private:
  // The list's height changed relative to what it is now: a read started at
  // an event point may have set it anew.
  void ChangeListHeight(int delta);
  void SetListHeight(int height);

  TForm1& form_;
  PacketLabel& packetLabel_;
  DownloadProgressReport& progress_;
  DownloadedInList& downloadedInList_;
  std::vector<std::filesystem::path> storedFiles_;
};

}  // namespace kavos
