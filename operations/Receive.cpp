// The two receive routines. Each reads one response, lets the host do the work
// that waited meanwhile, and reports its own failure on the status line;
// neither lets an error reach its caller, who tests ResponseOk.
#include "operations/Engine.h"

namespace kavos {

Engine::Engine(Connection& connection, EngineState& state, EntryList& list, OperationHost& host)
    : connection_(connection), state_(state), list_(list), host_(host) {}

void Engine::Show(StatusKind kind, std::string bytes, std::size_t count) {
  host_.ShowStatus({kind, std::move(bytes), count});
}

void Engine::ShowConnectionError(ConnectionErrorPlace place, const std::exception& error) {
  host_.ShowStatus({StatusKind::kConnectionError, {}, place, error.what()});
}

void Engine::SwitchTimerOnWhenAutomatic() {
  if (host_.AutomaticDownloadOn()) host_.SwitchTimer(true);
}

void Engine::ReceiveText() {
  state_.ResponseOk = false;
  try {
    ReadTextResponse(connection_, state_);
    host_.ProcessPendingEvents();
    state_.ResponseOk = true;
  } catch (const std::exception& error) {
    ShowConnectionError(kTextReceiveError, error);
    connection_.Disconnect();
  }
}

// A failed data receive leaves the connection open: the caller asks for the
// packet again.
void Engine::ReceiveData() {
  state_.ResponseOk = false;
  try {
    ReadDataResponse(connection_, state_);
    host_.ProcessPendingEvents();
    state_.ResponseOk = true;
  } catch (const std::exception& error) {
    ShowConnectionError(kDataReceiveError, error);
  }
}

}  // namespace kavos
