/*
 * Hands a local folder, as a file URL, to the desktop.
 */
#include <QDesktopServices>
#include <QUrl>

#include "ui/Notifier.h"

namespace kavos {

void OpenInFileManager(const QString& folder) {
  QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

}  // namespace kavos
