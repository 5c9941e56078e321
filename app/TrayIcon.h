// The window's icon in the notification area: a click brings the window forward; its menu
// opens the window and the download history, switches the automatic download (the twin of
// CheckBox1: either changes both, and closing saves it as always), switches the start at logon (its
// tick reads what the system really holds) and quits. Its picture shows whether an automatic run is
// idle, running or failed last, its tooltip the last run's result and time.
#pragma once

#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>
#include <optional>

#include "app/AutomaticRun.h"
#include "app/CollectorHealth.h"
#include "records/LogonStart.h"
#include "ui/TrayGlyphs.h"

class QAction;

namespace kavos {

class Dialogs;
class TForm1;

// The menu's entries, in their order.
struct TrayMenuActions {
  QAction* openWindow = nullptr;
  QAction* history = nullptr;            // the download history's dialog
  QAction* automaticDownload = nullptr;  // checkable: the check box's tick
  QAction* startAtLogon = nullptr;       // checkable: the logon entry is there
  QAction* quit = nullptr;
};

class TrayIcon : public QObject {
  Q_OBJECT

 public:
  // The icon is shown only when `areaAvailable` (the desktop has a notification area); the
  // menu works either way. `dialogs` shows an entry that could not be written.
  TrayIcon(TForm1& form, Dialogs& dialogs, LogonStart logonStart, bool areaAvailable);

  QSystemTrayIcon& Icon() { return icon_; }

  // For tests alone: the menu and its entries, to work them as a user would, and the picture's
  // state.
  QMenu& MenuForTests() { return menu_; }
  const TrayMenuActions& ActionsForTests() const { return actions_; }
  TrayState StateForTests() const { return state_; }

  void RunStarted();
  void RunEnded(const AutomaticRun& run);
  // The collector's health, which the tooltip tells beside the last run.
  void ShowHealth(const CollectorHealth& health);

 private:
  void SwitchLogonStart(bool on);
  void ShowLogonStart();
  void SetState(TrayState state);
  void ShowToolTip();

  TForm1& form_;
  Dialogs& dialogs_;
  LogonStart logonStart_;
  QMenu menu_;
  TrayMenuActions actions_;
  QSystemTrayIcon icon_;
  TrayState state_ = TrayState::kIdle;
  bool lastRunFailed_ = false;
  std::optional<AutomaticRun> lastRun_;
  CollectorHealth health_;
};

}  // namespace kavos
