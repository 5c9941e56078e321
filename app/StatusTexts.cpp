#include "app/StatusTexts.h"

#include "ui/Text.h"

namespace kavos {

QString StatusText(const Status& status) {
  const QString bytes = FromDevice(status.bytes);
  switch (status.kind) {
    case StatusKind::kReading: return QStringLiteral("Načítání disku KAVOS...");
    case StatusKind::kReadDone:
      return QStringLiteral("Disk KAVOS načten OK, %1 souborů.").arg(status.count);
    case StatusKind::kReadFailed: return QStringLiteral("Chyba při načítání disku KAVOS");
    case StatusKind::kDeviceText: return bytes;
    case StatusKind::kDownloading: return QStringLiteral("Probíhá stahování souboru ") + bytes;
    case StatusKind::kDownloadFailed: return QStringLiteral("Chyba při stahování souboru ") + bytes;
    case StatusKind::kAllDownloaded: return QStringLiteral("Všechny označené soubory staženy OK.");
    case StatusKind::kDeleting: return QStringLiteral("Probíhá mazání souboru ") + bytes;
    case StatusKind::kDeleteFailed: return QStringLiteral("Chyba při mazání souboru ") + bytes;
    case StatusKind::kAllDeleted: return QStringLiteral("Všechny označené soubory smazány OK.");
    case StatusKind::kConnectionError:
      return QStringLiteral("Connection Error_%1").arg(status.count);
  }
  return bytes;
}

}  // namespace kavos
