/*
 * Shows notices through the tray icon and keeps just the latest one's folder, since messageClicked
 * does not tell which message was clicked.
 */
#include "ui/TrayMessageNotifier.h"

namespace kavos {
namespace {

constexpr int kShownMilliseconds = 10000;

}  // namespace

TrayMessageNotifier::TrayMessageNotifier(QSystemTrayIcon* trayIcon, FolderOpener open)
    : trayIcon_(trayIcon), open_(std::move(open)) {
  if (trayIcon_ == nullptr) return;
  connect(trayIcon_, &QSystemTrayIcon::messageClicked, this, [this] {
    if (!lastFolder_.isEmpty()) open_(lastFolder_);
  });
}

void TrayMessageNotifier::Show(const Notice& notice) {
  if (trayIcon_ == nullptr || !trayIcon_->isVisible()) return;
  // An empty folder is stored too, so a click on this message cannot open an earlier notice's
  // folder.
  lastFolder_ = notice.folderToOpen;
  // The system draws the message's texts as plain text.
  trayIcon_->showMessage(notice.title, notice.body,
                         notice.warning ? QSystemTrayIcon::Warning : QSystemTrayIcon::Information,
                         kShownMilliseconds);
}

}  // namespace kavos
