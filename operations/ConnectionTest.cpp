// The connection test: send "TEST" and show the device's answer.
#include "link/Protocol.h"
#include "operations/Engine.h"

namespace kavos {

Outcome Engine::TestConnection() {
  Outcome outcome;
  try {
    connection_.Connect(connectTimeout_);
    outcome.step = Step::kTest;
    connection_.Write(kTest);
    // A failed receive has left connection error 5 standing.
    if (ReceiveText(outcome)) {
      outcome.answer = state_.ResponseText;
      if (state_.ResponseCode == kCodeError) outcome.Fail(Failure::kRefused, outcome.answer);
      Show(StatusKind::kDeviceText, state_.ResponseText);
    } else {
      outcome.failure = Failure::kConnection;
    }
    connection_.Disconnect();
  } catch (const std::exception& error) {
    FailWith(outcome, error);
    ShowConnectionError(ConnectionErrorPlace::kTestingError, error);
    connection_.Disconnect();
  }
  return outcome;
}

}  // namespace kavos
