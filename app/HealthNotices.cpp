/*
 * Turns each automatic run into the reminders it adds. A failed run can add only a failure
 * reminder and a successful one only a quiet notice, as each check drops the other kind. Both
 * measure from times kept between calls, so runs must come in the order they ended.
 */
#include "app/HealthNotices.h"

namespace kavos {

HealthNotices::HealthNotices(std::optional<std::chrono::hours> quiet, Seconds watchingSince)
    : quiet_(quiet), watchingSince_(watchingSince) {}

std::vector<Notice> HealthNotices::After(const AutomaticRun& run, const CollectorHealth& health) {
  std::vector<Notice> notices;
  for (std::optional<Notice> notice : {FailureReminder(run, health), QuietSpell(run, health)}) {
    if (notice) notices.push_back(std::move(*notice));
  }
  return notices;
}

// The first failure of a streak has its notice from RunNotices, which a restart gives anew;
// from there on, one more each kFailureReminderEvery.
std::optional<Notice> HealthNotices::FailureReminder(const AutomaticRun& run,
                                                     const CollectorHealth& health) {
  if (!run.failed) {
    failureToldAt_.reset();
    return std::nullopt;
  }
  const Seconds at = SecondsOf(run.endedAt);
  if (!failureToldAt_) {
    // The streak's first failure only starts the clock: begun at 10:00, a failure at 9:59 the next
    // day adds nothing, one at 10:00 adds a reminder and restarts the count from its own time.
    failureToldAt_ = at;
    return std::nullopt;
  }
  if (at - *failureToldAt_ < kFailureReminderEvery) return std::nullopt;
  failureToldAt_ = at;
  const QString why = run.cause.isEmpty() ? QStringLiteral("Zařízení: ") + run.device : run.cause;
  return Notice{
      QStringLiteral("Automatické stahování stále selhává"),
      QStringLiteral("Selhává od %1.\n").arg(HealthTime(health.failingSince.value_or(at))) +
          run.statusText + QLatin1Char('\n') + why,
      QString(), true};
}

std::optional<Notice> HealthNotices::QuietSpell(const AutomaticRun& run,
                                                const CollectorHealth& health) {
  if (!quiet_ || run.failed) return std::nullopt;
  const Seconds since = health.lastNewFile.value_or(watchingSince_);
  // A told spell is known by its start, so it stays silent until a new file moves `since` on.
  if (SecondsOf(run.endedAt) - since < *quiet_ || quietToldFor_ == since) return std::nullopt;
  quietToldFor_ = since;
  return Notice{QStringLiteral("Ze zařízení nepřišel nový soubor"),
                QStringLiteral("Žádný nový soubor od %1.\nZařízení %2 odpovídá.")
                    .arg(HealthTime(since), run.device),
                QString(), false};
}

}  // namespace kavos
