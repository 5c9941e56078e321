/*
 * Turns the outcome of an automatic run into Czech notices and a tooltip text. After carries one
 * flag from run to run, so the runs must reach the same object once each and in order. TrayToolTip
 * keeps nothing and builds its text from its arguments alone.
 */
#include "app/RunNotices.h"

namespace kavos {
namespace {

QString NewFilesBody(const QStringList& files) {
  QStringList lines = files.mid(0, kNamesInNotice);
  if (files.size() > kNamesInNotice) {
    // Five files give three names and then a count of 2.
    lines.append(QStringLiteral("a další: %1").arg(files.size() - kNamesInNotice));
  }
  return lines.join(QLatin1Char('\n'));
}

QString When(const QDateTime& at) { return at.toString(QStringLiteral("d. M. yyyy H:mm")); }

}  // namespace

std::vector<Notice> RunNotices::After(const AutomaticRun& run) {
  std::vector<Notice> notices;
  if (run.failed) {
    // The exchange sets the flag and yields its old value, so a second failure in a row adds no
    // failure notice.
    if (!std::exchange(failing_, true)) {
      const QString why =
          run.cause.isEmpty() ? QStringLiteral("Zařízení: ") + run.device : run.cause;
      notices.push_back({QStringLiteral("Automatické stahování selhalo"),
                         run.statusText + QLatin1Char('\n') + why, QString(), true});
    }
  } else if (std::exchange(failing_, false)) {
    notices.push_back({QStringLiteral("Automatické stahování opět funguje"),
                       QStringLiteral("Zařízení %1 odpovídá.").arg(run.device), QString(), false});
  }
  // Tested apart from the failure, so a failed run that still stored files gives this notice too.
  if (!run.storedFiles.isEmpty()) {
    notices.push_back({QStringLiteral("Staženy nové soubory: %1").arg(run.storedFiles.size()),
                       NewFilesBody(run.storedFiles), run.downloadFolder, false});
  }
  return notices;
}

QString TrayToolTip(const std::optional<AutomaticRun>& last, const CollectorHealth& health) {
  const QString program = QStringLiteral("Klient KAVOS") + HealthLines(health);
  if (!last) return program + QStringLiteral("\nAutomatické stahování zatím neproběhlo.");
  QString result;
  if (last->failed) {
    result = QStringLiteral("chyba: ") + last->statusText;
    if (!last->cause.isEmpty()) result += QStringLiteral(": ") + last->cause;
  } else if (last->storedFiles.isEmpty()) {
    result = QStringLiteral("žádné nové soubory");
  } else {
    result = QStringLiteral("staženo souborů: %1").arg(last->storedFiles.size());
  }
  return program +
         QStringLiteral("\nPoslední automatické stahování %1: %2").arg(When(last->endedAt), result);
}

}  // namespace kavos
