// The status line's words for what an operation reports, as every program shows them; the
// device's bytes go through the showing program's decoder.
#include <gtest/gtest.h>

#include "link/DeviceText.h"
#include "operations/StatusWords.h"

namespace kavos {
namespace {

// Compares whole strings, so a change to any wording, accent or full stop fails here. The device's
// text is shown with nothing added, which is why an empty one gives empty words.
TEST(StatusWords, EveryReportHasItsWords) {
  // Rows with a count or a place name their fields and leave the text at its default. 70000 would
  // not fit in 16 bits, so a narrower count would show as 4464. The bytes \x9A and \xE8 must come
  // out as š and č, in a device message and in a file name alike.
  const std::pair<Status, std::string> cases[] = {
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
  // No two rows expect the same words, so the expected string in a failure message is enough to
  // find the row.
  for (const auto& [status, words] : cases) EXPECT_EQ(StatusWords(status, ReadableText), words);
}

}  // namespace
}  // namespace kavos
