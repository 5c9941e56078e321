// Where the desktop has a session bus (Linux): its notification service, whether or not a
// notification area shows the icon.
#include <QDBusConnection>

#include "ui/DesktopNotifierDbus.h"

namespace kavos {

std::unique_ptr<Notifier> MakeNotifier(QSystemTrayIcon* /*trayIcon*/, FolderOpener open) {
  return std::make_unique<DesktopNotifier>(QDBusConnection::sessionBus(), std::move(open));
}

}  // namespace kavos
