// How the collector has been going, as the notification area tells it beside the last run:
// when the last new file came (whoever stored it: the window, its automatic runs, kavos) and,
// while automatic runs fail, since when. Both are read from the download history when the
// window starts, so a restart keeps them, and each automatic run carries them on.
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "app/AutomaticRun.h"
#include "records/DownloadHistory.h"

namespace kavos {

struct CollectorHealth {
  std::optional<Seconds> lastNewFile{};
  std::optional<Seconds> failingSince{};  // the first failed automatic run of a streak going on
};

// From the history's events, oldest first: the last file stored, and the first failure after the
// last automatic run that stored a file or recovered.
CollectorHealth HealthFrom(const std::vector<HistoryLine>& lines);

// `health` once `run` has ended: its failure starts or goes on with a streak, its success ends
// one, and a file it stored is the last new file; `fromHistory` adds what others stored
// meanwhile (kavos, a button's download).
CollectorHealth AfterRun(CollectorHealth health, const AutomaticRun& run,
                         const CollectorHealth& fromHistory);

// The instant a run ended, to the second.
Seconds SecondsOf(const QDateTime& at);

// "d. M. yyyy H:mm" in local time, as the notification area writes a time.
QString HealthTime(Seconds at);

// The tooltip's lines of `health`, each after a line end: "Selhává od ...", "Poslední nový
// soubor ..."; none where there is nothing to tell.
QString HealthLines(const CollectorHealth& health);

}  // namespace kavos
