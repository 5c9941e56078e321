// Deleting the files of the marked entries on the device.
#include <QCheckBox>
#include <unordered_set>

#include "app/EntryFileName.h"
#include "app/Unit1.h"
#include "link/Protocol.h"
#include "ui/Text.h"

namespace kavos {
namespace {

// The file names of the entries marked now.
std::unordered_set<std::string> MarkedNames(const FileListModel& list) {
  std::unordered_set<std::string> names;
  for (int i = 0; i < list.Count(); ++i) {
    if (list.Marked(i)) names.insert(EntryFileName(list.Text(i)));
  }
  return names;
}

}  // namespace

void TForm1::SpeedButton3Click() {
  FileListModel& list = CheckListBox1->Entries();
  if (list.Count() == 0) return;
  const int markedCount = list.MarkedCount();
  // Timer ticks go on under the confirmation, and an automatic download may
  // read the list anew meanwhile: only files marked when the user was asked
  // may be deleted.
  const std::unordered_set<std::string> confirmed = MarkedNames(list);
  if (markedCount != 0 &&
      !dialogs_.ConfirmDelete(
          QStringLiteral("Opravdu souhlasíte s vymazáním vybraných (%1) souborů?").arg(markedCount))) {
    return;
  }

  bool anyStarted = false;
  try {
    IdTCPClient1.Connect(ConnectTimeout);
    const int entryCount = list.Count();
    for (int index = 0; index < entryCount; ++index) {
      if (!list.Marked(index)) continue;
      std::string name = EntryFileName(list.Text(index));
      if (!confirmed.contains(name)) continue;
      State.CurrentName = std::move(name);
      anyStarted = true;
      if (!DeleteEntry()) return;
    }
  } catch (const std::exception&) {
    SetStatus(QStringLiteral("Connection Error_3"));
    IdTCPClient1.Disconnect();
    return;
  }
  IdTCPClient1.Disconnect();
  if (!anyStarted) return;
  SetStatus(QStringLiteral("Všechny označené soubory smazány OK."));
  // Outside the delete's error handling: the read handles its own failures.
  SpeedButton1Click();
}

// Deletes the file CurrentName; false when the delete must end, with the
// connection closed.
bool TForm1::DeleteEntry() {
  const QString failed = QStringLiteral("Chyba při mazání souboru ") + FromDevice(State.CurrentName);
  SetStatus(QStringLiteral("Probíhá mazání souboru ") + FromDevice(State.CurrentName));
  IdTCPClient1.Write(kDeleteAnnounce);
  Prijmi_odpoved_KAVOS_text();
  if (!State.ResponseOk) return FailDelete(failed, true);
  if (State.ResponseCode == kCodeError) return FailDelete(FromDevice(State.ResponseText), false);
  if (State.ResponseCode != kCodeContinue) return true;  // the device skips this file
  IdTCPClient1.Write(State.CurrentName);
  Prijmi_odpoved_KAVOS_text();
  if (!State.ResponseOk || State.ResponseCode == kCodeError) return FailDelete(failed, true);
  return true;
}

bool TForm1::FailDelete(const QString& status, bool timerOn) {
  SetStatus(status);
  IdTCPClient1.Disconnect();
  if (timerOn) SetTimerOnWhenTicked();
  return false;
}

}  // namespace kavos
