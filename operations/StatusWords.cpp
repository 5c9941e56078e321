/*
 * Maps each kind of status to its fixed sentence and adds the decoded device bytes, the entry
 * count or the place number where that sentence has room for one.
 */
#include "operations/StatusWords.h"

namespace kavos {

std::string StatusWords(const Status& status, DeviceTextDecoder fromDevice) {
  // Decoded ahead of the switch, so `fromDevice` is called even for a kind whose text leaves the
  // bytes out; it must not be null.
  const std::string bytes = fromDevice(status.bytes);
  switch (status.kind) {
    case StatusKind::kReading: return "Načítání disku KAVOS...";
    case StatusKind::kReadDone:
      return "Disk KAVOS načten OK, " + std::to_string(status.entries) + " souborů.";
    case StatusKind::kReadFailed: return "Chyba při načítání disku KAVOS";
    case StatusKind::kDeviceText: return bytes;
    case StatusKind::kDownloading: return "Probíhá stahování souboru " + bytes;
    case StatusKind::kDownloadFailed: return "Chyba při stahování souboru " + bytes;
    case StatusKind::kAllDownloaded: return "Všechny označené soubory staženy OK.";
    case StatusKind::kDeleting: return "Probíhá mazání souboru " + bytes;
    case StatusKind::kDeleteFailed: return "Chyba při mazání souboru " + bytes;
    case StatusKind::kAllDeleted: return "Všechny označené soubory smazány OK.";
    case StatusKind::kConnectionError:
      return "Connection Error_" + std::to_string(static_cast<int>(status.place));
  }
  // Reached only by a value outside the cases above.
  return bytes;
}

}  // namespace kavos
