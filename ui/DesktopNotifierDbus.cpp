/*
 * Sends notices to the desktop's notification service over D-Bus and opens a folder when the user
 * clicks one. The constructor subscribes to the service's signals and asks for its capabilities;
 * notices shown before the answer wait in a queue. Each sent notice that has a folder is
 * remembered under the id the service returns, until the service reports it closed.
 */
#include "ui/DesktopNotifierDbus.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace kavos {
namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
const QString kOpenAction = QStringLiteral("default");  // a click on the notification itself

// For a service that reads markup, "a < b" goes out as "a &lt; b"; otherwise the body is sent
// unchanged, since the escapes would show literally.
QString PlainBody(const QString& body, bool markup) { return markup ? body.toHtmlEscaped() : body; }

}  // namespace

DesktopNotifier::DesktopNotifier(QDBusConnection bus, FolderOpener open)
    : bus_(std::move(bus)), open_(std::move(open)) {
  if (!bus_.isConnected()) return;
  bus_.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
               SLOT(ActionInvoked(uint, QString)));
  bus_.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
               SLOT(NotificationClosed(uint, uint)));
  auto* watcher = new QDBusPendingCallWatcher(
      bus_.asyncCall(QDBusMessage::createMethodCall(kService, kPath, kInterface,
                                                    QStringLiteral("GetCapabilities"))),
      this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
    QDBusPendingReply<QStringList> reply = *call;
    // An error reply leaves bodyMarkup_ false, yet the queue is still released below, so a failed
    // query does not hold notices back for good.
    if (reply.isValid()) bodyMarkup_ = reply.value().contains(QStringLiteral("body-markup"));
    capabilitiesKnown_ = true;
    // The queue is emptied before the first notice is sent, and the loop runs over the old
    // contents.
    for (const Notice& notice : std::exchange(held_, {})) Send(notice);
    call->deleteLater();
  });
}

void DesktopNotifier::Show(const Notice& notice) {
  if (!bus_.isConnected()) return;
  if (!capabilitiesKnown_) {
    held_.append(notice);
    return;
  }
  Send(notice);
}

void DesktopNotifier::Send(const Notice& notice) {
  QDBusMessage call =
      QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
  const QStringList actions = notice.folderToOpen.isEmpty()
                                  ? QStringList()
                                  : QStringList{kOpenAction, QStringLiteral("Otevřít složku")};
  QVariantMap hints;
  hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("kavos-client"));
  hints.insert(QStringLiteral("urgency"), QVariant::fromValue<uchar>(notice.warning ? 2 : 1));
  // Notify has a fixed signature, so the explicit uint and int types matter, as does the uchar of
  // the urgency hint. Id 0 asks for a new notification, and -1 leaves the display time to the
  // service.
  call << QStringLiteral("Klient KAVOS") << uint(0) << QStringLiteral("kavos-client")
       << notice.title << PlainBody(notice.body, bodyMarkup_) << actions << hints << int(-1);
  auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
  // Copied because the answer arrives after Send() has returned, when the caller's notice may be
  // gone.
  const QString folder = notice.folderToOpen;
  connect(watcher, &QDBusPendingCallWatcher::finished, this,
          [this, folder](QDBusPendingCallWatcher* reply) {
            QDBusPendingReply<uint> id = *reply;
            if (id.isValid() && !folder.isEmpty()) folders_.insert(id.value(), folder);
            reply->deleteLater();
          });
}

void DesktopNotifier::ActionInvoked(uint id, const QString& action) {
  auto found = folders_.constFind(id);
  // An id not found here may be another program's notification or a notice without a folder; both
  // are ignored.
  if (found == folders_.constEnd() || action != kOpenAction) return;
  open_(*found);
}

void DesktopNotifier::NotificationClosed(uint id, uint /*reason*/) { folders_.remove(id); }

}  // namespace kavos
