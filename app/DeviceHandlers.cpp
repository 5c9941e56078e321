// The handlers of the four device buttons and the routines they share, each
// handing the work to the engine. Reading and the connection test first apply
// the address fields (TCP_start, outside the operation's own error handling,
// so its errors reach the error report); the delete first asks the user.
#include "app/MainWindow.h"
#include "app/StatusTexts.h"
#include "common/StayAwake.h"
#include "operations/MarkedFileNames.h"
#include "ui/PacketLabel.h"
#include "ui/Text.h"

namespace kavos {

void TForm1::SpeedButton1Click() { ReadDisk(); }

void TForm1::SpeedButton2Click() { DownloadMarkedFiles(); }

Outcome TForm1::ReadDisk() {
  Timer1.SetEnabled(false);
  TCP_start();  // on failure the timer stays off
  return ShowCause(engine_->ReadList());
}

Outcome TForm1::DownloadMarkedFiles(FileFaults faults) {
  const std::unique_ptr<StayAwake> awake = AwakeForDownload();  // until the download ends
  progressReport_.Started(CheckListBox1->Entries());
  Outcome outcome = engine_->DownloadMarked(faults);
  packetLabel_->Flush();  // the label ends on the last packet taken
  progressReport_.Ended(!outcome.ok() || !outcome.setAside.empty());
  outcome = ShowCause(std::move(outcome));
  SayHistoryProblem();
  return outcome;
}

QString TForm1::DeviceAddress() const {
  return FromLocal(IdTCPClient1.Host) + QLatin1Char(':') + QString::number(IdTCPClient1.Port);
}

QString TForm1::DownloadFolderText() const {
  try {
    return FromPath(State.DownloadFolder());
  } catch (const std::exception&) {  // a folder text with no local form: shown as it stands
    return FromLocal(State.DownloadDir);
  }
}

// The status line keeps the numbered text the operation left; beside it, the cause, and the
// files an unattended download set aside, each with its own.
Outcome TForm1::ShowCause(Outcome outcome) {
  if (outcome.ok() && outcome.setAside.empty()) return outcome;
  const FailurePlace place{.device = DeviceAddress().toStdString(),
                           .folder = DownloadFolderText().toStdString(),
                           .registerFile = FromPath(State.Downloaded.File()).toStdString(),
                           .readTimeout = IdTCPClient1.ReadTimeout};
  QStringList causes;
  if (!outcome.ok()) causes.append(ReasonText(outcome, place));
  if (!outcome.setAside.empty()) causes.append(SetAsideText(outcome.setAside, place));
  StatusBar1->SetCause(causes.join(QLatin1Char('\n')));
  return outcome;
}

void TForm1::SpeedButton3Click() {
  const FileListModel& list = CheckListBox1->Entries();
  if (list.Count() == 0) return;
  const int markedCount = list.MarkedCount();
  // Timer ticks go on under the confirmation, and an automatic download may
  // read the list anew meanwhile: only files marked when the user was asked
  // may be deleted.
  const std::unordered_set<std::string> confirmed = MarkedFileNames(list);
  if (markedCount != 0 &&
      !dialogs_.ConfirmDelete(
          QStringLiteral("Opravdu souhlasíte s vymazáním vybraných (%1) souborů?")
              .arg(markedCount))) {
    return;
  }
  // The list is read anew once every confirmed file has been dealt with, outside the
  // delete's error handling, exactly as a press of its button.
  const Outcome deleted = ShowCause(engine_->DeleteMarked(confirmed));
  if (deleted.ok() && deleted.filesDeleted + deleted.filesSkipped > 0) SpeedButton1Click();
}

void TForm1::SpeedButton4Click() {
  TCP_start();
  ShowCause(engine_->TestConnection());
}

}  // namespace kavos
