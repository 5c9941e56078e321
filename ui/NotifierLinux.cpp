// Linux: the desktop's notification service, whether or not a notification area shows the icon.
#include <QDBusConnection>

#include "ui/DesktopNotifier.h"

namespace kavos {

std::unique_ptr<Notifier> MakeNotifier(QSystemTrayIcon* /*trayIcon*/, FolderOpener open) {
  return std::make_unique<DesktopNotifier>(QDBusConnection::sessionBus(), std::move(open));
}

}  // namespace kavos
