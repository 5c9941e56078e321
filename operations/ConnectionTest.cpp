// The connection test: send "TEST" and show the device's answer.
#include "link/Protocol.h"
#include "operations/Engine.h"

namespace kavos {

void Engine::TestConnection() {
  try {
    connection_.Connect(ConnectTimeout);
    connection_.Write(kTest);
    ReceiveText();
    // A failed receive has left connection error 5 standing.
    if (state_.ResponseOk) Show(StatusKind::kDeviceText, state_.ResponseText);
    connection_.Disconnect();
  } catch (const std::exception& error) {
    ShowConnectionError(kTestingError, error);
    connection_.Disconnect();
  }
}

}  // namespace kavos
