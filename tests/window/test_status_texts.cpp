// The words the window's status line shows for what an operation reports;
// names and device texts are decoded from code page 1250.
#include <gtest/gtest.h>

#include <QStringDecoder>

#include "app/StatusTexts.h"
#include "ui/Text.h"

namespace kavos {
namespace {

TEST(StatusTexts, EveryReportHasItsText) {
  const std::pair<Status, QString> cases[] = {
      {{StatusKind::kReading}, "Načítání disku KAVOS..."},
      {{.kind = StatusKind::kReadDone, .entries = 0}, "Disk KAVOS načten OK, 0 souborů."},
      {{.kind = StatusKind::kReadDone, .entries = 70000}, "Disk KAVOS načten OK, 70000 souborů."},
      {{StatusKind::kReadFailed}, "Chyba při načítání disku KAVOS"},
      {{StatusKind::kDeviceText, "Soubor nenalezen \x9A"}, "Soubor nenalezen š"},
      {{StatusKind::kDeviceText, ""}, ""},
      {{StatusKind::kDownloading, "a\xE8.txt"}, "Probíhá stahování souboru ač.txt"},
      {{StatusKind::kDownloadFailed, "a.txt"}, "Chyba při stahování souboru a.txt"},
      {{StatusKind::kAllDownloaded}, "Všechny označené soubory staženy OK."},
      {{StatusKind::kDeleting, "b.txt"}, "Probíhá mazání souboru b.txt"},
      {{StatusKind::kDeleteFailed, "b.txt"}, "Chyba při mazání souboru b.txt"},
      {{StatusKind::kAllDeleted}, "Všechny označené soubory smazány OK."},
      {{.kind = StatusKind::kConnectionError, .place = ConnectionErrorPlace::kReadingError},
       "Connection Error_1"},
      {{.kind = StatusKind::kConnectionError, .place = ConnectionErrorPlace::kDownloadingError},
       "Connection Error_2"},
      {{.kind = StatusKind::kConnectionError, .place = ConnectionErrorPlace::kDeletingError},
       "Connection Error_3"},
      {{.kind = StatusKind::kConnectionError, .place = ConnectionErrorPlace::kTestingError},
       "Connection Error_4"},
      {{.kind = StatusKind::kConnectionError, .place = ConnectionErrorPlace::kTextReceiveError},
       "Connection Error_5"},
      {{.kind = StatusKind::kConnectionError, .place = ConnectionErrorPlace::kDataReceiveError},
       "Connection Error_6"},
  };
  for (const auto& [status, text] : cases)
    EXPECT_EQ(StatusText(status), text) << text.toStdString();
}

// The device's code page as the screen shows it: byte for byte what Qt's own decoder (ICU)
// gives, where Qt has one (Qt for Windows has no ICU).
TEST(StatusTexts, DeviceBytesDecodeAsQtsCodePage1250) {
  QStringDecoder qt("windows-1250");
  if (!qt.isValid()) GTEST_SKIP() << "this Qt has no code page 1250 decoder (no ICU)";
  std::string all;
  for (int value = 0; value < 256; ++value) all += static_cast<char>(value);
  EXPECT_EQ(FromDevice(all), qt.decode(QByteArray(all.data(), static_cast<qsizetype>(all.size()))));
}

}  // namespace
}  // namespace kavos
