// Downloading the files of the marked entries, packet by packet.
#include "common/ByteFiles.h"
#include "common/LocalPath.h"
#include "link/EntryFileName.h"
#include "link/Protocol.h"
#include "operations/Engine.h"
#include "operations/PacketAssembler.h"

namespace kavos {

void Engine::DownloadMarked() {
  if (list_.Count() == 0) return;
  bool anyStarted = false;
  host_.SwitchTimer(false);
  try {
    connection_.Connect(ConnectTimeout);
    // Leftovers of a run that was killed while storing; never a file being written now.
    RemoveStaleTemporaryFiles(LocalFolder(state_.DownloadDir));
    const int entryCount = list_.Count();
    bool goOn = true;
    for (int index = 0; goOn && index < entryCount; ++index) {
      // A list emptied meanwhile makes this look throw and ends the run.
      if (list_.Marked(index)) goOn = DownloadEntry(list_.Text(index), anyStarted);
    }
    if (goOn && anyStarted) Show(StatusKind::kAllDownloaded);
  } catch (const std::exception& error) {
    ShowConnectionError(kDownloadingError, error);
  }
  connection_.Disconnect();
  SwitchTimerOnWhenAutomatic();
}

// Asks for one file and receives it; false when the run must end.
bool Engine::DownloadEntry(const std::string& entry, bool& anyStarted) {
  state_.CurrentName = EntryFileName(entry);
  Show(StatusKind::kDownloading, state_.CurrentName);
  anyStarted = true;
  connection_.Write(kDownloadAnnounce);
  ReceiveText();
  if (!state_.ResponseOk) return FailDownload();
  if (state_.ResponseCode == kCodeError) {
    Show(StatusKind::kDeviceText, state_.ResponseText);
    return false;
  }
  if (state_.ResponseCode != kCodeContinue) return true;  // the device skips this entry
  connection_.Write(state_.CurrentName);
  return ReceiveFile();
}

// Takes data responses until the file ends, answering each as the packet
// rules say; false when the run must end.
bool Engine::ReceiveFile() {
  PacketAssembler file(state_.FileBuffer, state_.FileLength);
  for (;;) {
    ReceiveData();
    const PacketVerdict verdict =
        state_.ResponseOk
            ? file.Take(state_.ResponseCode,
                        std::string_view(state_.ReceiveBuffer.data(), state_.ResponseLength))
            : file.FailedRead();
    switch (verdict) {
      case PacketVerdict::kTaken:
        host_.ShowPacket(state_.ResponseCode);
        connection_.Write(kPacketTaken);
        break;
      case PacketVerdict::kAskAgain: connection_.Write(kPacketFailed); break;
      case PacketVerdict::kFileEnd: StoreFile(); return true;
      case PacketVerdict::kFailed: return FailDownload();
    }
  }
}

bool Engine::FailDownload() {
  Show(StatusKind::kDownloadFailed, state_.CurrentName);
  return false;
}

}  // namespace kavos
