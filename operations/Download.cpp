// Downloading the files of the marked entries, packet by packet.
#include "common/ByteFiles.h"
#include "common/Errors.h"
#include "common/LocalPath.h"
#include "link/EntryFileName.h"
#include "link/Protocol.h"
#include "operations/Engine.h"
#include "operations/ExchangeInStep.h"
#include "operations/PacketAssembler.h"

namespace kavos {

Outcome Engine::DownloadMarked(FileFaults faults) {
  Outcome outcome;
  if (list_.Count() == 0) return outcome;
  automatic_.SwitchTimer(false);
  bool inFile = false;  // a file has started and not yet ended
  try {
    connection_.Connect(connectTimeout_);
    if (state_.DownloadDir.empty() && !state_.folderWithoutChoice.empty()) {
      std::filesystem::create_directories(state_.folderWithoutChoice);
    }
    // Leftovers of a run that was killed while storing; never a file being written now.
    RemoveStaleTemporaryFiles(state_.DownloadFolder());
    const int entryCount = list_.Count();
    bool goOn = true;
    bool anyStarted = false;
    for (int index = 0; goOn && index < entryCount; ++index) {
      // A list emptied meanwhile makes this look throw and ends the run, between files.
      if (!list_.Marked(index)) continue;
      const std::string entry = list_.Text(index);
      // A file set aside in mid-transfer closed the connection (SetAside.cpp).
      if (anyStarted && outcome.step == Step::kConnect) connection_.Connect(connectTimeout_);
      anyStarted = true;
      inFile = true;
      goOn = DownloadEntry(entry, faults, outcome);
      inFile = false;
      if (!goOn) host_.FileEnded(FailedFileResult(outcome));
    }
    if (goOn && anyStarted) ShowRunEnd(outcome);
  } catch (const std::exception& error) {
    FailWith(outcome, error);
    if (outcome.failure == Failure::kLocal && !DownloadFolderExists()) {
      outcome.reason = Reason::kNoSuchFolder;
    }
    if (inFile) host_.FileEnded(FailedFileResult(outcome));
    ShowConnectionError(ConnectionErrorPlace::kDownloadingError, error);
  }
  connection_.Disconnect();
  SwitchTimerOnWhenAutomatic();
  return outcome;
}

// Asks for one file and receives it; false when the run must end.
bool Engine::DownloadEntry(const std::string& entry, FileFaults faults, Outcome& outcome) {
  state_.CurrentName = EntryFileName(entry);
  outcome.file = state_.CurrentName;
  outcome.step = Step::kAsk;
  Show(StatusKind::kDownloading, state_.CurrentName);
  if (faults == FileFaults::kSetAside) {
    if (std::optional<FileResult> fault = FaultBeforeAsking(entry)) {
      return SetAside(outcome, std::move(*fault));
    }
  }
  connection_.Write(kDownloadAnnounce);
  if (!ReceiveText(outcome)) return FailDownload(outcome, Failure::kConnection, outcome.cause);
  if (state_.ResponseCode == kCodeError) {
    if (faults == FileFaults::kSetAside) return SetAsideRefused(outcome, state_.ResponseText);
    outcome.Fail(Failure::kRefused, state_.ResponseText);
    Show(StatusKind::kDeviceText, state_.ResponseText);
    return false;
  }
  if (state_.ResponseCode != kCodeContinue) {  // the device skips this entry
    ++outcome.filesSkipped;
    host_.FileEnded({.end = FileEnd::kSkipped, .name = outcome.file, .code = state_.ResponseCode});
    return true;
  }
  outcome.step = Step::kTransfer;
  connection_.Write(state_.CurrentName);
  return ReceiveFile(faults, outcome);
}

// Takes data responses until the file ends, answering each as the packet
// rules say, in step with the commands written; false when the run must end.
bool Engine::ReceiveFile(FileFaults faults, Outcome& outcome) {
  PacketAssembler file({state_.FileBuffer.get(), kFileBufferSize}, state_.FileLength);
  ExchangeInStep exchange;  // the file's name has been written
  for (;;) {
    bool received = false;
    const PacketVerdict verdict = NextPacketVerdict(file, exchange, outcome, received);
    const std::string_view payload =
        received ? std::string_view(state_.ReceiveBuffer.data(), state_.ResponseLength)
                 : std::string_view();
    switch (verdict) {
      case PacketVerdict::kTaken:
        host_.ShowPacket(state_.ResponseCode);
        connection_.Write(kPacketTaken);
        exchange.Written();
        break;
      case PacketVerdict::kAskAgain:
        connection_.Write(kPacketFailed);
        exchange.Written();
        break;
      case PacketVerdict::kFileEnd: return StoreOrSetAside(faults, outcome);
      case PacketVerdict::kFailed:
        if (!received) return FailDownload(outcome, Failure::kConnection, outcome.cause);
        const bool setAside = faults == FileFaults::kSetAside;
        if (state_.ResponseCode == kCodeError) {
          if (setAside) {
            return SetAsideRefusedInTransfer(outcome, std::string(payload), exchange.AnswersOwed());
          }
          return FailDownload(outcome, Failure::kRefused, std::string(payload));
        }
        if (file.TooLarge()) {
          if (setAside) return SetAsideTooLarge(outcome);
          FailDownload(outcome, Failure::kProtocol, file.FailureReason());
          outcome.reason = Reason::kTooLarge;
          return false;
        }
        return FailDownload(outcome, Failure::kProtocol, file.FailureReason());
    }
  }
}

// Stores the file that came complete; a name the disk refuses sets it aside when `faults` says
// so (the exchange is in step: the device has ended the file).
bool Engine::StoreOrSetAside(FileFaults faults, Outcome& outcome) {
  outcome.step = Step::kStore;
  if (faults == FileFaults::kEndTheRun) {
    StoreFile(outcome);
    return true;
  }
  try {
    StoreFile(outcome);
  } catch (const InOutError& error) {
    if (!RefusesTheName(error)) throw;
    return SetAside(outcome, {.end = FileEnd::kSetAside,
                              .name = state_.CurrentName,
                              .cause = error.what(),
                              .reason = Reason::kUnstorableName});
  }
  return true;
}

bool Engine::DownloadFolderExists() const {
  try {
    std::error_code error;
    const std::filesystem::path folder = state_.DownloadFolder();
    return std::filesystem::is_directory(folder.empty() ? "." : folder, error);
  } catch (const std::exception&) {
    return true;  // a folder text with no local form: the name is what failed
  }
}

bool Engine::FailDownload(Outcome& outcome, Failure kind, std::string cause) {
  outcome.Fail(kind, std::move(cause));
  Show(StatusKind::kDownloadFailed, state_.CurrentName);
  return false;
}

}  // namespace kavos
