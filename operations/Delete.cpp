// Deleting the files of the marked entries on the device.
#include "link/EntryFileName.h"
#include "link/Protocol.h"
#include "operations/Engine.h"

namespace kavos {

Outcome Engine::DeleteMarked(const std::unordered_set<std::string>& confirmed) {
  Outcome outcome;
  bool anyStarted = false;
  bool inFile = false;  // a file has started and not yet ended
  try {
    connection_.Connect(connectTimeout_);
    const int entryCount = list_.Count();
    for (int index = 0; index < entryCount; ++index) {
      if (!list_.Marked(index)) continue;
      std::string name = EntryFileName(list_.Text(index));
      // Marked after the user was asked (a tick may have read the list anew meanwhile).
      if (!confirmed.contains(name)) continue;
      state_.CurrentName = std::move(name);
      outcome.file = state_.CurrentName;
      anyStarted = true;
      inFile = true;
      if (!DeleteEntry(outcome)) {
        host_.FileEnded(FailedFileResult(outcome));
        return outcome;
      }
      inFile = false;
    }
  } catch (const std::exception& error) {
    FailWith(outcome, error);
    if (inFile) host_.FileEnded(FailedFileResult(outcome));
    ShowConnectionError(ConnectionErrorPlace::kDeletingError, error);
    connection_.Disconnect();
    return outcome;
  }
  connection_.Disconnect();
  if (anyStarted) Show(StatusKind::kAllDeleted);
  return outcome;
}

// Deletes the file CurrentName; false when the delete must end, with the
// connection closed.
bool Engine::DeleteEntry(Outcome& outcome) {
  const Status failed{StatusKind::kDeleteFailed, state_.CurrentName};
  outcome.step = Step::kAsk;
  Show(StatusKind::kDeleting, state_.CurrentName);
  connection_.Write(kDeleteAnnounce);
  if (!ReceiveText(outcome)) {
    outcome.failure = Failure::kConnection;
    return FailDelete(failed, true);
  }
  if (state_.ResponseCode == kCodeError) {
    outcome.Fail(Failure::kRefused, state_.ResponseText);
    // A refused announcement shows the device's own words and leaves the timer alone, unlike the
    // other failures here.
    return FailDelete({StatusKind::kDeviceText, state_.ResponseText}, false);
  }
  if (state_.ResponseCode != kCodeContinue) {  // the device skips this file
    ++outcome.filesSkipped;
    host_.FileEnded({.end = FileEnd::kSkipped, .name = outcome.file, .code = state_.ResponseCode});
    // The name has not been sent, and the run goes on: the next file begins with its own
    // announcement.
    return true;
  }
  outcome.step = Step::kDelete;
  connection_.Write(state_.CurrentName);
  if (!ReceiveText(outcome)) {
    outcome.failure = Failure::kConnection;
    return FailDelete(failed, true);
  }
  // Any answer but kCodeError counts as deleted here, while the first answer had to be
  // kCodeContinue.
  if (state_.ResponseCode == kCodeError) {
    outcome.Fail(Failure::kRefused, state_.ResponseText);
    return FailDelete(failed, true);
  }
  ++outcome.filesDeleted;
  host_.FileEnded({.end = FileEnd::kDeleted, .name = outcome.file});
  return true;
}

// Returns false so that DeleteEntry can end with this call; the outcome must be filled in before
// it.
bool Engine::FailDelete(Status status, bool timerOn) {
  host_.ShowStatus(status);
  connection_.Disconnect();
  if (timerOn) SwitchTimerOnWhenAutomatic();
  return false;
}

}  // namespace kavos
