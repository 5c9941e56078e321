// The connection test: send "TEST" and show the device's answer.
#include "app/Unit1.h"
#include "link/Protocol.h"
#include "ui/Text.h"

namespace kavos {

void TForm1::SpeedButton4Click() {
  TCP_start();  // its errors reach the error report
  try {
    IdTCPClient1.Connect(ConnectTimeout);
    IdTCPClient1.Write(kTest);
    Prijmi_odpoved_KAVOS_text();
    // A failed receive has left "Connection Error_5" standing.
    if (State.ResponseOk) SetStatus(FromDevice(State.ResponseText));
    IdTCPClient1.Disconnect();
  } catch (const std::exception&) {
    SetStatus(QStringLiteral("Connection Error_4"));
    IdTCPClient1.Disconnect();
  }
}

}  // namespace kavos
