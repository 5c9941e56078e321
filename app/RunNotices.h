// What the desktop is told of the automatic runs: after a run that stored files, which ones;
// after a failed run, once for a whole streak of failures; after the first success that ends
// such a streak, once more. Runs started by a button are never told (the person is watching).
// Also the notification area's tooltip, which names the last run's result and time.
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "app/AutomaticRun.h"
#include "app/CollectorHealth.h"
#include "ui/Notifier.h"

namespace kavos {

// Names shown in a notification of new files; further ones are counted.
inline constexpr int kNamesInNotice = 3;

class RunNotices {
 public:
  // The notices that `run` gives, in the order they are shown: none, the failure (the first of
  // a streak), the recovery (the first success after a streak), the new files.
  std::vector<Notice> After(const AutomaticRun& run);

 private:
  bool failing_ = false;
};

// The notification area's tooltip: the program, the collector's health (since when it fails,
// when the last new file came), and the last automatic run's time and result, or that none has
// run yet.
QString TrayToolTip(const std::optional<AutomaticRun>& last, const CollectorHealth& health = {});

}  // namespace kavos
