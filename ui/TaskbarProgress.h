// The progress of a long copy on the window's own entry in the taskbar (or a dock), where people
// look for one: a share shown, an error state after a run that failed, or nothing. Each system
// has its own way (MakeTaskbarProgress): Windows' taskbar button (ITaskbarList3), and on Linux
// the launcher entry signal of the desktop's docks and task managers
// (com.canonical.Unity.LauncherEntry, which KDE Plasma's task manager reads too).
#pragma once

#include <memory>

class QWidget;

namespace kavos {

class TaskbarProgress {
 public:
  virtual ~TaskbarProgress() = default;

  // Shows the share done, from 0 to 1; a failure shown before goes.
  virtual void Show(double share) = 0;
  // A run failed: shown until the next Show or Clear. `unattended` for a run nobody started by
  // hand (an automatic run), which asks for attention where the system lets a program do so.
  virtual void Failed(bool unattended) = 0;
  // Nothing shown.
  virtual void Clear() = 0;
};

// The entry of `window`, made when the first download needs it.
std::unique_ptr<TaskbarProgress> MakeTaskbarProgress(QWidget* window);

}  // namespace kavos
