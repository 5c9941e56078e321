// Notifications through the desktop's notification service, org.freedesktop.Notifications on
// the session bus (every Linux desktop has one). Calls are sent without waiting for the
// answer, so a slow or missing service never holds up the window. A body is sent as plain
// text: a service that reads markup in bodies gets its special characters escaped.
#pragma once

#include <QDBusConnection>
#include <QHash>
#include <QList>
#include <QObject>

#include "ui/Notifier.h"

namespace kavos {

class DesktopNotifier : public QObject, public Notifier {
  Q_OBJECT

 public:
  // `bus` is the session bus in the program, a private bus in tests.
  DesktopNotifier(QDBusConnection bus, FolderOpener open);
  // Sent once the service has said whether it reads markup; until then held back.
  void Show(const Notice& notice) override;

 private slots:
  void ActionInvoked(uint id, const QString& action);
  void NotificationClosed(uint id, uint reason);

 private:
  void Send(const Notice& notice);

  QDBusConnection bus_;
  FolderOpener open_;
  bool capabilitiesKnown_ = false;
  bool bodyMarkup_ = false;       // the service reads markup in bodies
  QList<Notice> held_;            // shown before the capabilities were known
  QHash<uint, QString> folders_;  // notification id -> the folder its click opens
};

}  // namespace kavos
