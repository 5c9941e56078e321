// Reading the device's list of files into the file list.
#include "link/Protocol.h"
#include "operations/Engine.h"

namespace kavos {

// The old list is cleared before connecting, so a failed read leaves only the entries that came.
// Each way out disconnects and then calls SwitchTimerOnWhenAutomatic; a new exit must do both.
Outcome Engine::ReadList() {
  Outcome outcome;
  list_.Clear();
  host_.ListReadStarted();
  Show(StatusKind::kReading);
  try {
    connection_.Connect(connectTimeout_);
    outcome.step = Step::kList;
    connection_.Write(kListFirst);
    std::size_t listed = 0;
    std::size_t entryText = 0;
    for (;;) {
      if (!ReceiveText(outcome)) {
        // ReceiveText has caught the error and noted its cause and reason, so only the failure
        // kind is set here; calling Fail would overwrite the cause.
        outcome.failure = Failure::kConnection;
        Show(StatusKind::kReadFailed);
        connection_.Disconnect();
        SwitchTimerOnWhenAutomatic();
        return outcome;
      }
      if (state_.ResponseCode != kCodeContinue) break;
      entryText += state_.ResponseText.size();
      // Tested before the append: exactly kMostListEntries entries are accepted, and one more ends
      // the read. The text total already includes the entry at hand.
      if (listed == kMostListEntries || entryText > kMostListText) return FailEndlessList(outcome);
      list_.Append(state_.ResponseText);
      ++listed;
      host_.EntryAppended(listed);
      connection_.Write(kListNext);
    }
    if (state_.ResponseCode == kCodeEnd) {
      host_.ListEnded(listed);
      // Set only at the end code, so a partial read reports 0 entries.
      outcome.entriesListed = listed;
      host_.ShowStatus({.kind = StatusKind::kReadDone, .entries = listed});
    } else if (state_.ResponseCode == kCodeError) {
      outcome.Fail(Failure::kRefused, state_.ResponseText);
      Show(StatusKind::kDeviceText, state_.ResponseText);
    } else {
      outcome.Fail(Failure::kProtocol,
                   "the list ended with code " + std::to_string(state_.ResponseCode));
    }
    connection_.Disconnect();
    if (automatic_.On()) MarkNotDownloaded();
    SwitchTimerOnWhenAutomatic();
  } catch (const std::exception& error) {
    FailWith(outcome, error);
    ShowConnectionError(ConnectionErrorPlace::kReadingError, error);
    connection_.Disconnect();
    SwitchTimerOnWhenAutomatic();
  }
  return outcome;
}

// The list is left as far as it came; nothing is marked from it.
Outcome Engine::FailEndlessList(Outcome& outcome) {
  outcome.Fail(Failure::kProtocol, "the device's list does not end");
  // Must follow Fail, which sets kUnexpectedAnswer for every protocol failure.
  outcome.reason = Reason::kEndlessList;
  Show(StatusKind::kReadFailed);
  connection_.Disconnect();
  SwitchTimerOnWhenAutomatic();
  return outcome;
}

}  // namespace kavos
