// The window's two receive routines. Each reads one response, lets the window
// handle the events that waited meanwhile, and reports its own failure on the
// status line; neither lets an error reach its caller, who tests ResponseOk.
#include "app/Unit1.h"

namespace kavos {

void TForm1::Prijmi_odpoved_KAVOS_text() {
  State.ResponseOk = false;
  try {
    ReadTextResponse(IdTCPClient1, State);
    ProcessPendingEvents();
    State.ResponseOk = true;
  } catch (const std::exception&) {
    SetStatus(QStringLiteral("Connection Error_5"));
    IdTCPClient1.Disconnect();
  }
}

// A failed data receive leaves the connection open: the caller asks for the
// packet again. What had arrived of the failed response stays stored and is
// read as the start of the next one.
void TForm1::Prijmi_odpoved_KAVOS_data() {
  State.ResponseOk = false;
  try {
    ReadDataResponse(IdTCPClient1, State);
    ProcessPendingEvents();
    State.ResponseOk = true;
  } catch (const std::exception&) {
    SetStatus(QStringLiteral("Connection Error_6"));
  }
}

}  // namespace kavos
