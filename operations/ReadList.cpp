// Reading the device's list of files into the file list.
#include "link/Protocol.h"
#include "operations/Engine.h"
#include "operations/ListHeight.h"

namespace kavos {

void Engine::ReadList() {
  list_.Clear();
  host_.SetListHeight(kListHeightAtStart);
  Show(StatusKind::kReading);
  try {
    connection_.Connect(ConnectTimeout);
    connection_.Write(kListFirst);
    std::size_t listed = 0;  // wide: a list longer than 65,535 entries neither wraps nor loops
    for (;;) {
      ReceiveText();
      if (!state_.ResponseOk) {
        Show(StatusKind::kReadFailed);
        connection_.Disconnect();
        SwitchTimerOnWhenAutomatic();
        return;
      }
      if (state_.ResponseCode != kCodeContinue) break;
      list_.Append(state_.ResponseText);
      ++listed;
      if (ListGrowsAfterEntry(listed)) host_.ChangeListHeight(kListHeightStep);
      connection_.Write(kListNext);
    }
    if (state_.ResponseCode == kCodeEnd) {
      if (ListShrinksAtEnd(listed)) host_.ChangeListHeight(-kListHeightStep);
      Show(StatusKind::kReadDone, {}, listed);
    } else if (state_.ResponseCode == kCodeError) {
      Show(StatusKind::kDeviceText, state_.ResponseText);
    }
    connection_.Disconnect();
    if (host_.AutomaticDownloadOn()) MarkNotDownloaded();
    SwitchTimerOnWhenAutomatic();
  } catch (const std::exception& error) {
    ShowConnectionError(kReadingError, error);
    connection_.Disconnect();
    SwitchTimerOnWhenAutomatic();
  }
}

}  // namespace kavos
