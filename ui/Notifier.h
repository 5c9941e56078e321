// Notifications on the desktop: a title, a plain-text body, and optionally a folder that a
// click on the notification opens in the file manager. Each platform shows them its own way
// (MakeNotifier); tests put a recording notifier in its place.
#pragma once

#include <QString>
#include <functional>
#include <memory>

class QSystemTrayIcon;

namespace kavos {

struct Notice {
  QString title;
  QString body;          // plain text, several lines; never markup
  QString folderToOpen;  // opened by a click on the notification; empty: nothing to open
  bool warning = false;  // a failure, shown with a warning icon where the platform has one
};

class Notifier {
 public:
  virtual ~Notifier() = default;
  // Shows `notice` and returns at once; a desktop that shows no notifications drops it.
  virtual void Show(const Notice& notice) = 0;
};

// Opens a folder in the file manager; replaced in tests.
using FolderOpener = std::function<void(const QString& folder)>;
void OpenInFileManager(const QString& folder);

// The platform's notifier: on Windows the notification area's message of `trayIcon` (none
// without a notification area); on Linux the desktop's notification service on the session
// bus (org.freedesktop.Notifications).
std::unique_ptr<Notifier> MakeNotifier(QSystemTrayIcon* trayIcon,
                                       FolderOpener open = OpenInFileManager);

}  // namespace kavos
