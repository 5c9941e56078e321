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
#include "records/SettingsStore.h"
#include "ui/FieldBytes.h"
#include "ui/Text.h"

namespace kavos {
namespace {

std::string ReadSetting(const TForm1& form, std::string_view key, std::string_view fallback) {
  return SettingsStore(form.State.IniPath, form.State.IniDefaultsPath).Read(key, fallback);
}

void WriteSetting(const TForm1& form, std::string_view key, std::string_view value) {
  SettingsStore(form.State.IniPath, form.State.IniDefaultsPath).Write(key, value);
}

int32_t FieldInteger(const QLineEdit* field) { return IntegerFromText(FieldBytes(field)); }

}  // namespace

void TForm1::ReadSettings() {
  FillField(Edit1, ReadSetting(*this, kKeyAddress, kDefaultDeviceAddress));
  FillField(Edit2, ReadSetting(*this, kKeyPort, std::to_string(kDefaultDevicePort)));
  // Runs Edit3Change only when the stored interval differs from the field's "60".
  FillField(Edit3, ReadSetting(*this, kKeyInterval, "60"));
  State.DownloadDir = ReadSetting(*this, kKeyDownloadDir, "");
  // Ticking the box runs CheckBox1Click, which starts the automatic download.
  if (ReadSetting(*this, kKeyAutoDownload, "off") == "on") CheckBox1->setChecked(true);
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
  WriteSetting(*this, kKeyAddress, host);
  WriteSetting(*this, kKeyPort, FieldBytes(Edit2));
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
  WriteSetting(*this, kKeyDownloadDir, State.DownloadDir);
}

void TForm1::FormClose() {
  WriteSetting(*this, kKeyInterval, FieldBytes(Edit3));
  WriteSetting(*this, kKeyAutoDownload, CheckBox1->isChecked() ? "on" : "off");
}

}  // namespace kavos
