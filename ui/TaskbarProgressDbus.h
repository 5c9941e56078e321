// The taskbar progress on a Linux desktop: the launcher entry signal
// (com.canonical.Unity.LauncherEntry's Update, for application://kavos-client.desktop) on the
// session bus, which docks and task managers (KDE Plasma's, Dash to Dock, Plank) read for the
// program's entry: "progress" and "progress-visible" while files come, and "urgent" after a
// failed automatic run, until the next run. It has no error state of its own: a failed run by
// hand shows nothing. Signals are sent only when what they say changes.
#pragma once

#include <QDBusConnection>
#include <QVariantMap>

#include "ui/TaskbarProgress.h"

namespace kavos {

class LauncherEntryProgress : public TaskbarProgress {
 public:
  // `bus` is the session bus in the program, a private bus in tests.
  explicit LauncherEntryProgress(QDBusConnection bus) : bus_(std::move(bus)) {}

  void Show(double share) override;
  void Failed(bool unattended) override;
  void Clear() override;

 private:
  void Send(const QVariantMap& properties);

  QDBusConnection bus_;
  QVariantMap sent_;  // what the entry shows now, as last sent
};

}  // namespace kavos
