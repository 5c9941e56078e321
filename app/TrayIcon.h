// The window's icon in the notification area: a click brings the window forward; its menu
// opens the window and the download history, switches the automatic download (the twin of
// CheckBox1: either changes both, and closing saves it as always), switches the start at logon (its
// tick reads what the system really holds) and quits. Its picture shows whether an automatic run is
// idle, running or failed last, its tooltip the collector's health, the last run's result and
// time, and while files come how far the download has come.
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
  // While files come, the tooltip says how far the download has come (`text`, plain); at its
  // end again the last run's result.
  void ShowProgress(const QString& text);
  void ProgressEnded();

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
  std::optional<AutomaticRun> lastRun_;
  std::optional<QString> progress_;  // while files come
  CollectorHealth health_;
};

}  // namespace kavos
