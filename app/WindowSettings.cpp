// Reading the settings at creation, applying the device's address, choosing
// the download directory, and saving at close.
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>

#include "app/MainWindow.h"
#include "link/IntegerFromText.h"
#include "link/Protocol.h"
#include "records/Settings.h"
#include "ui/FieldBytes.h"
#include "ui/Text.h"

namespace kavos {
namespace {

int32_t FieldInteger(const QLineEdit* field) { return IntegerFromText(FieldBytes(field)); }

}  // namespace

void TForm1::ReadSettings() {
  FillField(Edit1, State.Settings().Read(kAddressKey));
  FillField(Edit2, State.Settings().Read(kPortKey));
  // Runs Edit3Change only when the stored interval differs from the field's default.
  FillField(Edit3, State.Settings().Read(kIntervalKey));
  State.DownloadDir = State.Settings().Read(kDownloadDirKey);
  // Ticking the box runs CheckBox1Click, which starts the automatic download.
  if (State.Settings().Read(kAutoDownloadKey)) CheckBox1->setChecked(true);
  quietHours_ = State.Settings().Read(kQuietKey);
  ShowDownloadDir();
  ApplyDeviceAddress();
}

void TForm1::ShowDownloadDir() {
  Label1->setText(State.DownloadDir.empty() ? QStringLiteral("Adresář zatím nevybrán")
                                            : FromLocal(State.DownloadDir));
  Label1->adjustSize();
}

void TForm1::ApplyDeviceAddress() {
  IdTCPClient1.Host = FieldBytes(Edit1);
  IdTCPClient1.Port = FieldInteger(Edit2);
}

void TForm1::TCP_start() {
  std::string host = FieldBytes(Edit1);
  // The port text is converted only when the addresses agree; numbers are
  // compared, so a leading zero alone changes nothing.
  if (IdTCPClient1.Host == host && FieldInteger(Edit2) == IdTCPClient1.Port) return;
  State.Settings().Write(kAddressKey, host);
  State.Settings().Write(kPortKey, FieldBytes(Edit2));
  IdTCPClient1.Host = host;
  IdTCPClient1.Port = FieldInteger(Edit2);
}

void TForm1::SpeedButton5Click() {
  std::optional<QString> chosen = dialogs_.ChooseDirectory(FromLocal(State.DownloadDir));
  if (!chosen) return;
  // An empty text names no directory: refuse it before anything changes, so
  // the files never land somewhere the label does not show.
  if (chosen->isEmpty()) throw std::runtime_error("Unable to create directory");
  // A directory that cannot be created is still taken; storing into it then fails visibly.
  QDir().mkpath(*chosen);
  State.DownloadDir = ToLocal(*chosen) + kDirSeparator;
  ShowDownloadDir();
  State.Settings().Write(kDownloadDirKey, State.DownloadDir);
}

void TForm1::FormClose() {
  State.Settings().Write(kIntervalKey, FieldBytes(Edit3));
  State.Settings().Write(kAutoDownloadKey, CheckBox1->isChecked());
}

}  // namespace kavos
