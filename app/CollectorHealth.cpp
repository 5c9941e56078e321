/*
 * Works out when the last new file came and when the failing streak began, either by replaying the
 * history's lines or by carrying a known pair of times over one ended run. The text functions then
 * write whichever of the two times is set.
 */
#include "app/CollectorHealth.h"

#include <algorithm>

namespace kavos {

CollectorHealth HealthFrom(const std::vector<HistoryLine>& lines) {
  CollectorHealth health;
  for (const HistoryLine& line : lines) {
    const bool automatic = line.by == HistoryBy::kAutomatic;
    switch (line.event) {
      case HistoryEvent::kStored:
        // The later time wins, so lines out of time order cannot move it back; value_or lets the
        // first stored line compare with itself.
        health.lastNewFile = std::max(health.lastNewFile.value_or(line.time), line.time);
        if (automatic) health.failingSince.reset();
        break;
      case HistoryEvent::kFailed:
        // Automatic failures at 10:00 and 10:30 leave 10:00, the start of the streak.
        if (automatic && !health.failingSince) health.failingSince = line.time;
        break;
      case HistoryEvent::kRecovered:
        if (automatic) health.failingSince.reset();
        break;
      case HistoryEvent::kSetAside: break;
    }
  }
  return health;
}

CollectorHealth AfterRun(CollectorHealth health, const AutomaticRun& run,
                         const CollectorHealth& fromHistory) {
  const Seconds at = SecondsOf(run.endedAt);
  if (run.failed) {
    health.failingSince = health.failingSince.value_or(at);
  } else {
    health.failingSince.reset();
  }
  if (!run.storedFiles.isEmpty()) health.lastNewFile = at;
  // The history's streak is not looked at here, and its last file counts only when later: 10:05
  // there replaces a run's 10:00, 9:55 does not.
  if (fromHistory.lastNewFile &&
      (!health.lastNewFile || *fromHistory.lastNewFile > *health.lastNewFile)) {
    health.lastNewFile = fromHistory.lastNewFile;
  }
  return health;
}

Seconds SecondsOf(const QDateTime& at) {
  return Seconds(std::chrono::seconds(at.toSecsSinceEpoch()));
}

QString HealthTime(Seconds at) {
  return QDateTime::fromSecsSinceEpoch(at.time_since_epoch().count())
      .toString(QStringLiteral("d. M. yyyy H:mm"));
}

QString HealthLines(const CollectorHealth& health) {
  QString lines;
  if (health.failingSince) {
    lines += QStringLiteral("\nStahování selhává od ") + HealthTime(*health.failingSince);
  }
  if (health.lastNewFile) {
    lines += QStringLiteral("\nPoslední nový soubor ") + HealthTime(*health.lastNewFile);
  }
  return lines;
}

}  // namespace kavos
