// The engine itself: what it is built over, and the status and timer helpers every
// operation shares.
#include "operations/Engine.h"

namespace kavos {

Engine::Engine(Connection& connection, EngineState& state, EntryList& list, OperationHost& host,
               AutomaticDownload& automatic)
    : connection_(connection), state_(state), list_(list), host_(host), automatic_(automatic) {}

void Engine::Show(StatusKind kind, std::string bytes) {
  host_.ShowStatus({kind, std::move(bytes)});
}

void Engine::ShowConnectionError(ConnectionErrorPlace place, const std::exception& error) {
  host_.ShowStatus({.kind = StatusKind::kConnectionError, .place = place, .cause = error.what()});
}

void Engine::SwitchTimerOnWhenAutomatic() {
  if (automatic_.On()) automatic_.SwitchTimer(true);
}

}  // namespace kavos
