// The main window: every control, every handler and the routines they share.
//
// The handlers are thin: the device operations run in the engine (operations/),
// which reports through WindowHost; the handlers hand it the window's list and
// state and add what only the window has (the settings fields, the delete
// confirmation, the directory chooser). Definitions: MainWindow.cpp (controls,
// creation, close), DeviceHandlers.cpp, WindowSettings.cpp, MarkingBox.cpp and
// AutoDownload.cpp; the download history and its dialog, WindowHistory.cpp.
#pragma once

#include <QPointer>
#include <QWidget>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/AutomaticRun.h"
#include "app/DownloadProgressReport.h"
#include "app/HeldHandlers.h"
#include "app/SharedState.h"
#include "link/TcpClient.h"
#include "link/TracedConnection.h"
#include "operations/Engine.h"
#include "operations/HistoryRecorder.h"
#include "ui/CheckListBox.h"
#include "ui/Dialogs.h"
#include "ui/Guide.h"
#include "ui/Notifier.h"
#include "ui/StatusLine.h"
#include "ui/SwitchTimer.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QToolButton;

namespace kavos {

class HistoryDialog;
class DownloadedInList;
class PacketLabel;
class StayAwake;
class WindowHost;

// The marking box's choices, in the order of its items.
enum class Marking { kAll = 0, kNone = 1, kNotDownloaded = 2 };

class TForm1 : public QWidget {
  Q_OBJECT

 public:
  // Over the records folder, which holds inici.ini and downloaded.txt: chosen at the program's
  // start (ChooseRecordsFolder, records/RecordsFolder.h), which claims it; a folder of the
  // test's own in tests. Creation runs FormCreate.
  TForm1(Dialogs& dialogs, const RecordsFolder& records, QWidget* parent = nullptr);
  ~TForm1() override;

  // Controls, in the order the window declares them.
  CheckListBox* CheckListBox1;  // the file list: device entries, each marked or not
  QFrame* Panel1;               // the top band: buttons, fields and labels
  QLabel* Label6;               // "IP:"
  QLineEdit* Edit1;             // the device's address
  QLineEdit* Edit2;             // the device's port
  QLabel* Label3;               // "Port:"
  TcpClient IdTCPClient1;       // the connection to the device
  QLabel* Label4;               // "Disk KAVOS:"
  QComboBox* ComboBox1;         // marking: all, none, not downloaded
  QToolButton* SpeedButton1;    // read the device's list
  QToolButton* SpeedButton2;    // download the marked files
  QToolButton* SpeedButton3;    // delete the marked files on the device
  QToolButton* SpeedButton4;    // test the connection
  QLabel* Label1;               // the download directory
  QToolButton* SpeedButton5;    // choose the download directory
  SwitchTimer Timer1;           // the minute tick of the automatic download
  StatusLine* StatusBar1;       // the status line
  QFrame* Panel2;               // the automatic-download box and its interval row
  QCheckBox* CheckBox1;         // automatic download on or off
  QLabel* Label5;               // "Interval kontroly:"
  QLineEdit* Edit3;             // the interval in minutes
  QLabel* Label7;               // "minut."
  QLabel* Image1;               // the decorative emblem
  QLabel* Label2;               // the packet label: the last packet taken

  SharedState State;

  // For tests alone: the device operations, over IdTCPClient1, State and the file list, so a
  // test can shorten their connect time-out.
  Engine& DeviceEngineForTests() { return *engine_; }
  // Writes every exchange with the device to `trace` from the next operation on; null for
  // none. The trace outlives the window.
  void SetWireTrace(WireTrace* trace) { traced_.SetTrace(trace); }

  // Handlers and shared routines.
  void FormCreate();
  void TCP_start();
  void Oznaceni_nestazenych_souboru();
  void SpeedButton1Click();
  void SpeedButton2Click();
  void SpeedButton3Click();
  void SpeedButton4Click();
  void SpeedButton5Click();
  void FormClose();
  void CheckBox1Click();
  void Timer1Timer();
  void Edit3Change();
  void ComboBox1Change();
  // F1: the user's guide in the desktop's viewer (ui/Guide.h).
  void ShowGuide();
  // For tests alone: what opens the guide's file, in place of the desktop's viewer.
  void SetGuideOpenerForTests(UrlOpener open) { guideOpener_ = std::move(open); }

  // The status line's text.
  QString StatusText() const { return StatusBar1->Text(); }

  // While `hides` says so, closing or minimizing the window hides it instead (the program goes
  // on in the notification area) until Quit. It is asked at each close and minimize, so what it
  // needs to know (is there a notification area?) is found out only then. None at creation:
  // closing closes.
  void SetHidesInBackground(std::function<bool()> hides) { hidesInBackground_ = std::move(hides); }
  // Closes the window for real, as closing it does when nothing hides it: FormClose runs and,
  // unless it fails, Closed follows. A failure shows the window with the error report.
  void Quit();
  // Shows the window, neither hidden nor minimized, raised and active.
  void ComeForward();
  // The first time the window shows, it opens in the middle of its screen.
  void setVisible(bool visible) override;

  // The handlers started while the window waits for the device, held until its next point.
  // Whatever starts a handler of its own (a menu action) goes through it.
  HeldHandlers& Held() { return held_; }

  // The download history, which every file the window stores goes into (WindowHost), and
  // where and by whom its lines happen: an automatic run while one runs, else the window.
  HistoryRecorder& History() { return *history_; }
  HistoryPlace HistoryWhere() const;
  // Says a history that could not be written beside the status line's text, once (the
  // recorder keeps it once for each stretch of failed writes).
  void SayHistoryProblem();
  // Opens the dialog of the download history, read anew (Ctrl+H, the notification area's
  // menu); one dialog, brought forward when it is open already.
  void ShowHistory();
  // For tests alone: the history's dialog, once it has been opened.
  HistoryDialog* HistoryDialogForTests() const;
  // For tests alone: what opens a folder (the history's "open the folder"), in place of the
  // file manager.
  void SetFolderOpenerForTests(FolderOpener open) { openFolder_ = std::move(open); }

  // The time the window stamps its history and its automatic runs with.
  using Clock = std::function<std::chrono::system_clock::time_point()>;
  std::chrono::system_clock::time_point Now() const { return clock_(); }
  // For tests alone: a time of the test's own instead of the system's clock.
  void SetClockForTests(Clock clock) { clock_ = std::move(clock); }

  // quiet=HOURS: how long automatic runs may go on without a new file before the notification
  // area says so; none when the settings give no such number.
  std::optional<std::chrono::hours> QuietHours() const { return quietHours_; }
  // How each download of the marked files goes, for the window's surroundings.
  const DownloadProgressReport& DownloadProgressReported() const { return progressReport_; }

 signals:
  // A tick of the automatic download starts its read and download, and how they ended. A
  // press of a button is no automatic run.
  void AutomaticRunStarted();
  void AutomaticRunEnded(const kavos::AutomaticRun& run);
  // The window has closed for real (FormClose succeeded): the program ends.
  void Closed();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void BuildControls();
  void BuildPanel1();
  void BuildPanel2();
  void SetTabOrder();
  void MoveToScreenCentre();
  void ConnectHandlers();

  // Runs a handler, or holds it while a wait lets events through; an error that escapes it goes
  // to the error report. What the handler's own waits held runs at its end.
  void Dispatch(const std::function<void()>& handler);
  void Report(const QString& message);

  // Creation steps and their parts.
  void ReadSettings();
  void ApplyDeviceAddress();
  void ShowDownloadDir();

  // The interval field's value: its number's low 16 bits.
  uint16_t IntervalValue() const;

  // The work of the read and download buttons, with the operation's outcome.
  Outcome ReadDisk();
  Outcome DownloadMarkedFiles(FileFaults faults = FileFaults::kEndTheRun);
  // The device's address and port, "host:port", and the folder downloads go to now, as shown.
  QString DeviceAddress() const;
  QString DownloadFolderText() const;
  // Says the cause of a failed outcome beside the status line's text; returns the outcome.
  Outcome ShowCause(Outcome outcome);
  // The automatic run's end, told to whoever listens.
  void EndAutomaticRun(AutomaticRun run);
  // Keeps the system awake for a download of the marked files; null when none is marked.
  std::unique_ptr<StayAwake> AwakeForDownload() const;
  // Ctrl+H, and the automatic run's mark for the history's lines.
  void ConnectHistory();

  Dialogs& dialogs_;
  HeldHandlers held_;
  PacketLabel* packetLabel_;
  DownloadProgressReport progressReport_;
  UrlOpener guideOpener_ = OpenInDesktopViewer;
  std::unique_ptr<DownloadedInList> downloadedInList_;
  std::unique_ptr<WindowHost> host_;
  TracedConnection traced_{IdTCPClient1};  // what the engine speaks through
  std::unique_ptr<Engine> engine_;
  Clock clock_ = std::chrono::system_clock::now;
  std::unique_ptr<HistoryRecorder> history_;
  bool automaticRunning_ = false;  // between AutomaticRunStarted and AutomaticRunEnded
  FolderOpener openFolder_ = OpenInFileManager;
  QPointer<HistoryDialog> historyDialog_;
  std::optional<std::chrono::hours> quietHours_;
  bool creating_ = true;  // reports wait until creation has finished
  QStringList pendingReports_;
  bool shownOnce_ = false;
  std::function<bool()> hidesInBackground_;
  bool HidesInBackground() const { return hidesInBackground_ && hidesInBackground_(); }
  bool quitting_ = false;  // the close under way is a quit: nothing hides
};

}  // namespace kavos
