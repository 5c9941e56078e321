// The window's life beside the desktop: its icon in the notification area, hiding there on
// close and minimize when the settings say tray=on, the notifications of automatic runs unless
// they say notify=off, the collector's health (since when runs fail, when the last new file
// came, both kept in the download history) in the tooltip and its notices, a download's progress
// on the window's taskbar entry and in the icon's tooltip, and how the window first shows.
// Without those keys the window closes, minimizes and tells of its runs exactly as it always has.
#pragma once

#include <QObject>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "app/CollectorHealth.h"
#include "app/HealthNotices.h"
#include "app/RunNotices.h"
#include "app/TrayIcon.h"
#include "ui/Notifier.h"
#include "ui/TaskbarProgress.h"

namespace kavos {

class Dialogs;
class TForm1;

struct BackgroundSetup {
  // Whether the desktop has a notification area. Asked once, when first needed: the question
  // may go to the display server and the desktop's session bus, which the window's first
  // picture does not wait for.
  std::function<bool()> areaAvailable;
  std::filesystem::path executable;            // what the start at logon starts
  std::unique_ptr<Notifier> notifier;          // null: the platform's own, made when first needed
  std::unique_ptr<TaskbarProgress> taskbar{};  // null: the platform's own, made when first needed
};

class Background : public QObject {
 public:
  Background(TForm1& form, Dialogs& dialogs, BackgroundSetup setup);
  ~Background() override;

  // Shows the window as the program starts: with `minimized`, hidden in the notification
  // area, or minimized where there is none. The icon comes once the window has painted, or at
  // once when the window stays hidden and the icon is the only way to it.
  void ShowWindow(bool minimized);

  // For tests alone: the icon in the notification area, with its menu, made if not yet there.
  TrayIcon& TrayForTests() { return Tray(); }

 private:
  // The icon and its menu, made when first needed.
  TrayIcon& Tray();
  bool AreaAvailable();
  void AutomaticRunEnded(const AutomaticRun& run);
  // The run's line in the download history (a failure, or the recovery after failures), and
  // the health it leaves.
  void RecordRun(const AutomaticRun& run);
  // The collector's health, read from the history when first needed.
  const CollectorHealth& Health();
  CollectorHealth HealthInHistory() const;
  // The window's taskbar entry, made when first needed: at the first download or run.
  TaskbarProgress& Taskbar();
  void FollowDownloads();

  TForm1& form_;
  Dialogs& dialogs_;
  std::function<bool()> askArea_;
  std::optional<bool> areaAvailable_;
  std::filesystem::path executable_;
  std::unique_ptr<TrayIcon> tray_;
  std::unique_ptr<Notifier> notifier_;
  std::unique_ptr<TaskbarProgress> taskbar_;
  bool automaticRun_ = false;  // an automatic run is under way
  RunNotices notices_;
  HealthNotices healthNotices_;
  std::optional<CollectorHealth> health_;
  bool notify_;
};

}  // namespace kavos
