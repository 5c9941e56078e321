// The main window: every control, every handler and the routines they share.
//
// The handlers are defined in the folder of the subsystem they belong to: the
// receive routines in link/, the settings and the connection target in
// records/, the device operations in operations/, marking and automatic
// download here in app/.
#pragma once

#include <QWidget>
#include <chrono>
#include <filesystem>
#include <string>

#include "app/SharedState.h"
#include "link/TcpClient.h"
#include "ui/CheckListBox.h"
#include "ui/Dialogs.h"
#include "ui/StatusLine.h"
#include "ui/SwitchTimer.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QToolButton;

namespace kavos {

class PacketLabel;

class TForm1 : public QWidget {
  Q_OBJECT

 public:
  // `baseDir` is the executable's folder in the program, a folder of the
  // test's own in tests: inici.ini and downloaded.txt live there when it can
  // be written, else per user (records/RecordsFolder.h). Creation runs FormCreate.
  TForm1(Dialogs& dialogs, const std::filesystem::path& baseDir, QWidget* parent = nullptr);
  ~TForm1() override;

  // Controls, in the order the window declares them.
  CheckListBox* CheckListBox1;
  QFrame* Panel1;
  QLabel* Label6;
  QLineEdit* Edit1;
  QLineEdit* Edit2;
  QLabel* Label3;
  TcpClient IdTCPClient1;
  QLabel* Label4;
  QComboBox* ComboBox1;
  QToolButton* SpeedButton1;
  QToolButton* SpeedButton2;
  QToolButton* SpeedButton3;
  QToolButton* SpeedButton4;
  QLabel* Label1;
  QToolButton* SpeedButton5;
  SwitchTimer Timer1;
  StatusLine* StatusBar1;
  QFrame* Panel2;
  QCheckBox* CheckBox1;
  QLabel* Label5;
  QLineEdit* Edit3;
  QLabel* Label7;
  QLabel* Image1;
  QLabel* Label2;

  SharedState State;

  // Every operation connects with this time-out; tests may shorten it.
  std::chrono::milliseconds ConnectTimeout{3000};

  // Handlers and shared routines.
  void FormCreate();
  void Prijmi_odpoved_KAVOS_text();
  void Prijmi_odpoved_KAVOS_data();
  void TCP_start();
  void Ulozeni_souboru();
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

  // The status line's text.
  QString StatusText() const { return StatusBar1->Text(); }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void BuildControls();
  void BuildPanel1();
  void BuildPanel2();
  void SetTabOrder();
  void ConnectHandlers();

  // Runs a handler; an error that escapes it goes to the error report.
  template <class Handler>
  void Dispatch(Handler&& handler);
  void Report(const QString& message);

  // Creation steps and their parts.
  void ReadSettings();
  void ApplyConnectionTarget();
  void ShowDownloadDir();

  // Parts of a download run and of a delete; each returns false when the
  // operation must end.
  bool DownloadEntry(const std::string& entry, bool& anyStarted);
  bool ReceivePackets();
  bool AppendPacket();
  void ShowPacket(int code);
  bool FailDownload();
  bool DeleteEntry();
  bool FailDelete(const QString& status, bool timerOn);

  // The list's height, in steps of 22 pixels; the window follows it.
  void SetListHeight(int height);
  void ChangeListHeight(int delta) { SetListHeight(CheckListBox1->height() + delta); }
  // Lets the window handle every event that is waiting.
  void ProcessPendingEvents();
  void SetStatus(const QString& text) { StatusBar1->SetText(text); }
  void SetTimerOnWhenTicked();
  // The interval field's value: its number's low 16 bits.
  uint16_t IntervalValue() const;

  Dialogs& dialogs_;
  PacketLabel* packetLabel_;
  bool creating_ = true;                 // reports wait until creation has finished
  QStringList pendingReports_;
  bool shownOnce_ = false;
};

}  // namespace kavos
