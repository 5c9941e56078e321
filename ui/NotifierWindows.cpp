// Windows: the notification area's own messages, shown by the program's icon there.
#include "ui/TrayMessageNotifier.h"

namespace kavos {

std::unique_ptr<Notifier> MakeNotifier(QSystemTrayIcon* trayIcon, FolderOpener open) {
  return std::make_unique<TrayMessageNotifier>(trayIcon, std::move(open));
}

}  // namespace kavos
