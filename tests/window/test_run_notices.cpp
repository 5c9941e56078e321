// What the desktop is told after each automatic run, over a sequence of runs.
#include <gtest/gtest.h>

#include "app/RunNotices.h"

namespace kavos::test {
namespace {

// Leaves endedAt unset, so the tooltip tests, which show that time, set it themselves. `failed`
// also picks the status text, and a test that passes no `stored` gets a run that brought no new
// file.
AutomaticRun AnyRun(bool failed, QStringList stored = {}) {
  AutomaticRun run;
  run.failed = failed;
  run.statusText = failed ? "Connection Error_1" : "Všechny označené soubory staženy OK.";
  run.storedFiles = std::move(stored);
  run.downloadFolder = "/dl/";
  run.device = "127.0.0.1:8080";
  return run;
}

TEST(RunNotices, AStreakOfFailuresIsToldOnceAndItsEndOnce) {
  struct Step {
    AutomaticRun run;
    QStringList titles;
  };
  // A success is silent unless it ends a streak or stored files. The fifth run does both and gives
  // two notices, the recovery first. The seventh run fails after successes, so the failure is told
  // anew.
  const Step steps[] = {
      {AnyRun(false), {}},
      {AnyRun(true), {"Automatické stahování selhalo"}},
      {AnyRun(true), {}},
      {AnyRun(true), {}},
      {AnyRun(false, {"a.txt"}), {"Automatické stahování opět funguje", "Staženy nové soubory: 1"}},
      {AnyRun(false), {}},
      {AnyRun(true), {"Automatické stahování selhalo"}},
      {AnyRun(false), {"Automatické stahování opět funguje"}},
  };
  // One object takes all the runs, because the same failed run is told or not depending on the
  // runs before it.
  RunNotices notices;
  int index = 0;
  for (const Step& step : steps) {
    QStringList titles;
    for (const Notice& notice : notices.After(step.run)) titles.append(notice.title);
    EXPECT_EQ(titles, step.titles) << "run " << index++;
  }
}

TEST(RunNotices, NewFilesNameThreeAndCountTheRest) {
  struct Case {
    QStringList stored;
    QString body;
  };
  const Case cases[] = {
      {{"a.txt"}, "a.txt"},
      {{"a.txt", "b.txt", "c.txt"}, "a.txt\nb.txt\nc.txt"},
      {{"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"}, "a.txt\nb.txt\nc.txt\na další: 2"},
  };
  for (const Case& c : cases) {
    // A new object for each case, so no earlier failure adds a recovery notice to the one
    // expected.
    RunNotices notices;
    const std::vector<Notice> shown = notices.After(AnyRun(false, c.stored));
    // Ends the test here on an empty result, before shown[0] is read.
    ASSERT_EQ(shown.size(), 1u);
    // The title counts every stored file, also those the body only sums up: five files give 5
    // here, three names and "a další: 2" below.
    EXPECT_EQ(shown[0].title, QString("Staženy nové soubory: %1").arg(c.stored.size()));
    EXPECT_EQ(shown[0].body, c.body);
    EXPECT_EQ(shown[0].folderToOpen, "/dl/");
  }
}

TEST(RunNotices, ToolTipSaysTheLastRunsTimeAndResult) {
  EXPECT_EQ(TrayToolTip(std::nullopt), "Klient KAVOS\nAutomatické stahování zatím neproběhlo.");
  AutomaticRun run = AnyRun(true);
  run.endedAt = QDateTime(QDate(2026, 12, 17), QTime(9, 5));
  EXPECT_EQ(
      TrayToolTip(run),
      "Klient KAVOS\nPoslední automatické stahování 17. 12. 2026 9:05: chyba: Connection Error_1");
  // A success without files shows its own words, not the run's statusText as a failure does.
  run = AnyRun(false);
  run.endedAt = QDateTime(QDate(2026, 1, 2), QTime(23, 59));
  EXPECT_EQ(TrayToolTip(run),
            "Klient KAVOS\nPoslední automatické stahování 2. 1. 2026 23:59: žádné nové soubory");
}

// Beside the last run, since when the runs fail and when the last new file came.
TEST(RunNotices, ToolTipSaysTheHealthBesideTheLastRun) {
  AutomaticRun run = AnyRun(true);
  run.endedAt = QDateTime(QDate(2026, 12, 17), QTime(9, 5));
  const CollectorHealth health{
      .lastNewFile = SecondsOf(QDateTime(QDate(2026, 12, 1), QTime(7, 0))),
      .failingSince = SecondsOf(QDateTime(QDate(2026, 12, 16), QTime(8, 30)))};
  EXPECT_EQ(TrayToolTip(run, health),
            "Klient KAVOS\nStahování selhává od 16. 12. 2026 8:30"
            "\nPoslední nový soubor 1. 12. 2026 7:00"
            "\nPoslední automatické stahování 17. 12. 2026 9:05: chyba: Connection Error_1");
  // With failingSince left out the failure line goes, while the last new file still shows before
  // any run.
  EXPECT_EQ(TrayToolTip(std::nullopt, {.lastNewFile = health.lastNewFile}),
            "Klient KAVOS\nPoslední nový soubor 1. 12. 2026 7:00"
            "\nAutomatické stahování zatím neproběhlo.");
}

}  // namespace
}  // namespace kavos::test
