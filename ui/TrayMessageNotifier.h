// Notifications as the notification area's own messages (balloons on older Windows, toasts on
// newer), shown by the program's icon there. A click on the last message opens its folder.
#pragma once

#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>

#include "ui/Notifier.h"

namespace kavos {

class TrayMessageNotifier : public QObject, public Notifier {
 public:
  TrayMessageNotifier(QSystemTrayIcon* trayIcon, FolderOpener open);
  void Show(const Notice& notice) override;

 private:
  QPointer<QSystemTrayIcon> trayIcon_;
  FolderOpener open_;
  QString lastFolder_;
};

}  // namespace kavos
