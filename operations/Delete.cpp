// Deleting the files of the marked entries on the device.
#include "link/EntryFileName.h"
#include "link/Protocol.h"
#include "operations/Engine.h"

namespace kavos {

std::unordered_set<std::string> MarkedFileNames(const EntryList& list) {
  std::unordered_set<std::string> names;
  for (int i = 0; i < list.Count(); ++i) {
    if (list.Marked(i)) names.insert(EntryFileName(list.Text(i)));
  }
  return names;
}

bool Engine::DeleteMarked(const std::unordered_set<std::string>& confirmed) {
  bool anyStarted = false;
  try {
    connection_.Connect(ConnectTimeout);
    const int entryCount = list_.Count();
    for (int index = 0; index < entryCount; ++index) {
      if (!list_.Marked(index)) continue;
      std::string name = EntryFileName(list_.Text(index));
      // Marked after the user was asked (a tick may have read the list anew meanwhile).
      if (!confirmed.contains(name)) continue;
      state_.CurrentName = std::move(name);
      anyStarted = true;
      if (!DeleteEntry()) return false;
    }
  } catch (const std::exception& error) {
    ShowConnectionError(kDeletingError, error);
    connection_.Disconnect();
    return false;
  }
  connection_.Disconnect();
  if (!anyStarted) return false;
  Show(StatusKind::kAllDeleted);
  return true;
}

// Deletes the file CurrentName; false when the delete must end, with the
// connection closed.
bool Engine::DeleteEntry() {
  const Status failed{StatusKind::kDeleteFailed, state_.CurrentName};
  Show(StatusKind::kDeleting, state_.CurrentName);
  connection_.Write(kDeleteAnnounce);
  ReceiveText();
  if (!state_.ResponseOk) return FailDelete(failed, true);
  if (state_.ResponseCode == kCodeError) {
    return FailDelete({StatusKind::kDeviceText, state_.ResponseText}, false);
  }
  if (state_.ResponseCode != kCodeContinue) return true;  // the device skips this file
  connection_.Write(state_.CurrentName);
  ReceiveText();
  if (!state_.ResponseOk || state_.ResponseCode == kCodeError) return FailDelete(failed, true);
  return true;
}

bool Engine::FailDelete(Status status, bool timerOn) {
  host_.ShowStatus(status);
  connection_.Disconnect();
  if (timerOn) SwitchTimerOnWhenAutomatic();
  return false;
}

}  // namespace kavos
