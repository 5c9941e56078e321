// The files an unattended download sets aside (FileFaults::kSetAside): a file that fails for a
// reason of its own is passed over, not registered, and the run goes on with the next file, so
// that one file nobody can store never keeps the others from coming. A failure that concerns
// every file (the connection, the folder, the disk, the register) still ends the run.
//
// What is known before asking is not asked for: a name that cannot name a local file, a size
// the list gives beyond the buffer, a file that proved too large earlier in the program's life.
// A refusal is asked for again at the next run (the device may have been busy).
#include "common/LocalPath.h"
#include "common/PlainFileName.h"
#include "link/ListEntry.h"
#include "operations/Engine.h"

namespace kavos {
namespace {

const std::string kUnstorableNameCause = "the name cannot name a file on this disk";

std::string TooLargeCause() {
  return "the file is larger than the " + std::to_string(kFileBufferSize) +
         " bytes the client takes";
}

bool HasLocalName(const std::string& name) {
  if (!IsPlainFileName(name)) return false;
  try {
    return CanNameLocalFile(LocalFileName(name));
  } catch (const std::exception&) {
    return false;  // a byte with no character in the local code page
  }
}

}  // namespace

std::optional<FileResult> Engine::FaultBeforeAsking(const std::string& entry) const {
  const std::string& name = state_.CurrentName;
  FileResult fault{.end = FileEnd::kSetAside, .name = name};
  if (!HasLocalName(name)) {
    fault.cause = kUnstorableNameCause;
    fault.reason = Reason::kUnstorableName;
    return fault;
  }
  const std::optional<std::uint64_t> listedSize = ReadListEntry(entry).size;
  if ((listedSize && *listedSize > kFileBufferSize) || state_.tooLargeFiles.contains(name)) {
    fault.cause = TooLargeCause();
    fault.reason = Reason::kTooLarge;
    return fault;
  }
  return std::nullopt;
}

// Always true: the run goes on. The status line says the file failed until the next file's
// status replaces it; the outcome's cause, noted by a failed read or write on the way, is
// cleared, since the run has not failed.
bool Engine::SetAside(Outcome& outcome, FileResult result) {
  outcome.ClearCause();
  if (result.reason == Reason::kDeviceText) {
    Show(StatusKind::kDeviceText, result.cause);
  } else {
    Show(StatusKind::kDownloadFailed, result.name);
  }
  outcome.setAside.push_back(result);
  host_.FileEnded(result);
  return true;
}

bool Engine::SetAsideRefused(Outcome& outcome, std::string deviceText) {
  return SetAside(outcome, {.end = FileEnd::kSetAside,
                            .name = state_.CurrentName,
                            .cause = std::move(deviceText),
                            .reason = Reason::kDeviceText});
}

// A refusal that came while answers to earlier commands were still owed (after an asking
// again): those answers would be read as the answers to the next file's requests, so the
// connection is opened anew for it.
bool Engine::SetAsideRefusedInTransfer(Outcome& outcome, std::string deviceText, bool answersOwed) {
  if (answersOwed) ReopenBeforeNextFile(outcome);
  return SetAsideRefused(outcome, std::move(deviceText));
}

// The device is still sending the file, and the protocol has no word to stop it.
bool Engine::SetAsideTooLarge(Outcome& outcome) {
  state_.tooLargeFiles.insert(state_.CurrentName);
  ReopenBeforeNextFile(outcome);
  return SetAside(outcome, {.end = FileEnd::kSetAside,
                            .name = state_.CurrentName,
                            .cause = TooLargeCause(),
                            .reason = Reason::kTooLarge});
}

// The connection is closed in the middle of an exchange; the run opens it anew before the
// next file (Download.cpp), so nothing of this file's exchange reaches the next one.
void Engine::ReopenBeforeNextFile(Outcome& outcome) {
  connection_.Disconnect();
  outcome.step = Step::kConnect;
}

// A run that went through every marked entry: all downloaded, or, when files were set aside,
// the first of them named again, so the line never claims a download that did not happen.
void Engine::ShowRunEnd(const Outcome& outcome) {
  if (outcome.setAside.empty()) return Show(StatusKind::kAllDownloaded);
  const FileResult& first = outcome.setAside.front();
  if (first.reason == Reason::kDeviceText) return Show(StatusKind::kDeviceText, first.cause);
  Show(StatusKind::kDownloadFailed, first.name);
}

}  // namespace kavos
