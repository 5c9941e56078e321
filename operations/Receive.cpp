// The two receive routines. Each reads one response, lets the host do the work
// that waited meanwhile, and reports its own failure on the status line;
// neither lets an error reach its caller, who tests ResponseOk. A failure's
// cause stays in the caller's outcome, for the failure that may follow from it.
#include "operations/Engine.h"
#include "operations/EngineStepsForTests.h"

namespace kavos {

bool Engine::ReceiveText(Outcome& outcome) {
  state_.ResponseOk = false;
  try {
    ReadTextResponse(connection_, state_);
    outcome.ClearCause();
    host_.ProcessPendingEvents();
    state_.ResponseOk = true;
  } catch (const std::exception& error) {
    outcome.NoteCause(error);
    ShowConnectionError(ConnectionErrorPlace::kTextReceiveError, error);
    connection_.Disconnect();
  }
  return state_.ResponseOk;
}

// A failed data receive leaves the connection open: the caller asks for the
// packet again.
bool Engine::ReceiveData(Outcome& outcome) {
  state_.ResponseOk = false;
  try {
    ReadDataResponse(connection_, state_);
    outcome.ClearCause();
    host_.ProcessPendingEvents();
    state_.ResponseOk = true;
  } catch (const std::exception& error) {
    outcome.NoteCause(error);
    ShowConnectionError(ConnectionErrorPlace::kDataReceiveError, error);
  }
  return state_.ResponseOk;
}

void EngineStepsForTests::ReceiveText() {
  Outcome unused;
  engine_.ReceiveText(unused);
}

void EngineStepsForTests::ReceiveData() {
  Outcome unused;
  engine_.ReceiveData(unused);
}

}  // namespace kavos
