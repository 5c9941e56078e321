// Reading the device's list of files into the file list.
#include "link/Protocol.h"
#include "operations/Engine.h"

namespace kavos {

// Empties the list before connecting, so a failed connect leaves it empty. For three entries it
// writes kListFirst once and kListNext three times, and the fourth response ends the loop. Entries
// appended before a failure stay in the list, though entriesListed remains 0.
Outcome Engine::ReadList() {
  Outcome outcome;
  list_.Clear();
  host_.ListReadStarted();
  Show(StatusKind::kReading);
  try {
    connection_.Connect(ConnectTimeout);
    outcome.step = Step::kList;
    connection_.Write(kListFirst);
    std::size_t listed = 0;  // wide: a list longer than 65,535 entries neither wraps nor loops
    for (;;) {
      if (!ReceiveText(outcome)) {
        // ReceiveText has already noted the cause and reason, so only the failure is set here;
        // calling Fail would overwrite the cause.
        outcome.failure = Failure::kConnection;
        Show(StatusKind::kReadFailed);
        connection_.Disconnect();
        SwitchTimerOnWhenAutomatic();
        return outcome;
      }
      if (state_.ResponseCode != kCodeContinue) break;
      list_.Append(state_.ResponseText);
      ++listed;
      host_.EntryAppended(listed);
      connection_.Write(kListNext);
    }
    if (state_.ResponseCode == kCodeEnd) {
      host_.ListEnded(listed);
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
    // Still inside the try: an exception from the marking is reported as a reading error, even
    // though the list was read to its end.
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

}  // namespace kavos
