// The window and the download history: the place and the writer of its lines, a history
// that cannot be written said beside the status line, the history's dialog (Ctrl+H), and the
// system kept awake while the window downloads.
#include <QKeySequence>
#include <QShortcut>

#include "app/HistoryDialog.h"
#include "app/MainWindow.h"
#include "common/StayAwake.h"
#include "ui/Text.h"

namespace kavos {

void TForm1::ConnectHistory() {
  auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_H), this);
  connect(shortcut, &QShortcut::activated, this, [this] { Dispatch([this] { ShowHistory(); }); });
  // The lines of the files stored meanwhile are the automatic run's.
  connect(this, &TForm1::AutomaticRunStarted, this, [this] { automaticRunning_ = true; });
  connect(this, &TForm1::AutomaticRunEnded, this, [this] { automaticRunning_ = false; });
}

// The device, the folder and the register as the status line's cause names them.
HistoryPlace TForm1::HistoryWhere() const {
  return {.by = automaticRunning_ ? HistoryBy::kAutomatic : HistoryBy::kWindow,
          .place = {.device = DeviceAddress().toStdString(),
                    .folder = DownloadFolderText().toStdString(),
                    .registerFile = FromPath(State.Downloaded.File()).toStdString(),
                    .readTimeout = IdTCPClient1.ReadTimeout}};
}

void TForm1::SayHistoryProblem() {
  const std::optional<HistoryProblem> problem = history_->TakeProblem();
  if (!problem) return;
  const QString said = QStringLiteral("historii stahování nelze zapsat (%1): %2")
                           .arg(QString::fromStdString(problem->why), FromPath(problem->file));
  const QString cause = StatusBar1->Cause();
  StatusBar1->SetCause(cause.isEmpty() ? said : cause + QStringLiteral("; ") + said);
}

void TForm1::ShowHistory() {
  if (!historyDialog_) historyDialog_ = new HistoryDialog(openFolder_, this);
  const DownloadHistory& history = history_->History();
  std::vector<HistoryLine> lines;
  QString problem;
  try {
    lines = history.Read();
  } catch (const std::exception& error) {
    problem = QString::fromUtf8(error.what());
  }
  historyDialog_->Show(lines, FromPath(history.File()), problem);
  historyDialog_->show();
  historyDialog_->raise();
  historyDialog_->activateWindow();
}

HistoryDialog* TForm1::HistoryDialogForTests() const { return historyDialog_; }

std::unique_ptr<StayAwake> TForm1::AwakeForDownload() const {
  if (CheckListBox1->Entries().MarkedCount() == 0) return nullptr;
  return std::make_unique<StayAwake>("Klient KAVOS", "Stahují se soubory z disku KAVOS");
}

}  // namespace kavos
