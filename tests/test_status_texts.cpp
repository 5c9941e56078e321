// The words the window's status line shows for what an operation reports;
// names and device texts are decoded from code page 1250.
#include <gtest/gtest.h>

#include "app/StatusTexts.h"

namespace kavos {
namespace {

// Members a case leaves out keep their defaults. The count 70000 does not fit in 16 bits, where it
// would wrap to 4464, so the text also proves that the count is not cut short. Bytes such as \xE8
// must come out as č, and an empty device text must give an empty line. For a connection error the
// count names the operation or receive that failed and becomes the number after the underscore.
TEST(StatusTexts, EveryReportHasItsText) {
  const std::pair<Status, QString> cases[] = {
      {{StatusKind::kReading}, "Načítání disku KAVOS..."},
      {{StatusKind::kReadDone, "", 0}, "Disk KAVOS načten OK, 0 souborů."},
      {{StatusKind::kReadDone, "", 70000}, "Disk KAVOS načten OK, 70000 souborů."},
      {{StatusKind::kReadFailed}, "Chyba při načítání disku KAVOS"},
      {{StatusKind::kDeviceText, "Soubor nenalezen \x9A"}, "Soubor nenalezen š"},
      {{StatusKind::kDeviceText, ""}, ""},
      {{StatusKind::kDownloading, "a\xE8.txt"}, "Probíhá stahování souboru ač.txt"},
      {{StatusKind::kDownloadFailed, "a.txt"}, "Chyba při stahování souboru a.txt"},
      {{StatusKind::kAllDownloaded}, "Všechny označené soubory staženy OK."},
      {{StatusKind::kDeleting, "b.txt"}, "Probíhá mazání souboru b.txt"},
      {{StatusKind::kDeleteFailed, "b.txt"}, "Chyba při mazání souboru b.txt"},
      {{StatusKind::kAllDeleted}, "Všechny označené soubory smazány OK."},
      {{StatusKind::kConnectionError, "", kReadingError}, "Connection Error_1"},
      {{StatusKind::kConnectionError, "", kDownloadingError}, "Connection Error_2"},
      {{StatusKind::kConnectionError, "", kDeletingError}, "Connection Error_3"},
      {{StatusKind::kConnectionError, "", kTestingError}, "Connection Error_4"},
      {{StatusKind::kConnectionError, "", kTextReceiveError}, "Connection Error_5"},
      {{StatusKind::kConnectionError, "", kDataReceiveError}, "Connection Error_6"},
  };
  // A mismatch does not stop the loop, so one run shows all the wrong texts; the expected text is
  // added as UTF-8 to tell which case failed.
  for (const auto& [status, text] : cases) EXPECT_EQ(StatusText(status), text) << text.toStdString();
}

}  // namespace
}  // namespace kavos
