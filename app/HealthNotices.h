// What the desktop is told of the collector's health beside each automatic run's own notices
// (RunNotices.h): while a streak of failures lasts, "Automatické stahování stále selhává" once
// each 24 hours after the notice that began it, with since when and the cause; and with
// quiet=HOURS, "Ze zařízení nepřišel nový soubor" once a quiet spell, when automatic runs have
// succeeded but no new file has come for that long (a new file ends the spell). Runs started by
// a button never come here. Times are the runs' own ends, so a test scripts them.
#pragma once

#include <chrono>
#include <optional>
#include <vector>

#include "app/AutomaticRun.h"
#include "app/CollectorHealth.h"
#include "ui/Notifier.h"

namespace kavos {

// How often a streak of failures is told again while it lasts.
inline constexpr std::chrono::hours kFailureReminderEvery{24};

class HealthNotices {
 public:
  // `quiet`: quiet=HOURS, none when off. `watchingSince`: when the window began to watch, the
  // quiet spell's start while no file has ever come.
  HealthNotices(std::optional<std::chrono::hours> quiet, Seconds watchingSince);

  // The notices that `run` adds, `health` being what it left.
  std::vector<Notice> After(const AutomaticRun& run, const CollectorHealth& health);

 private:
  std::optional<Notice> FailureReminder(const AutomaticRun& run, const CollectorHealth& health);
  std::optional<Notice> QuietSpell(const AutomaticRun& run, const CollectorHealth& health);

  std::optional<std::chrono::hours> quiet_;
  Seconds watchingSince_;
  // The streak's last notice: its start (RunNotices told it) or its last reminder.
  std::optional<Seconds> failureToldAt_;
  // The start of the quiet spell that has been told.
  std::optional<Seconds> quietToldFor_;
};

}  // namespace kavos
