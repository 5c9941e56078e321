// How the collector has been going, told where a person looks: the notification area's tooltip
// (since when automatic runs fail, when the last new file came, kept over a restart by the
// download history), a failure streak told again each day, and quiet=HOURS telling of a device
// that answers but sends no new file. The window's clock is the test's: days pass at once.
#include "app/CollectorHealth.h"
#include "support/CollectorFixture.h"

namespace kavos::test {
namespace {

using namespace std::chrono_literals;

// Read from the history: the last file stored by anyone; a streak of the automatic runs'
// failures, which only an automatic run that stored a file or recovered ends.
TEST(CollectorHealth, HistoryGivesTheLastFileAndTheFailingStreak) {
  const Seconds t0 = SecondsOf(QDateTime(QDate(2026, 5, 1), QTime(8, 0)));
  auto line = [&](int hour, HistoryEvent event, HistoryBy by) {
    return HistoryLine{.time = t0 + std::chrono::hours(hour), .event = event, .by = by};
  };
  using E = HistoryEvent;
  using B = HistoryBy;
  struct Case {
    std::vector<HistoryLine> lines;
    std::optional<Seconds> lastNewFile;
    std::optional<Seconds> failingSince;
  };
  const Case cases[] = {
      {{}, std::nullopt, std::nullopt},
      {{line(0, E::kStored, B::kAutomatic), line(1, E::kFailed, B::kAutomatic),
        line(2, E::kStored, B::kKavos), line(3, E::kFailed, B::kAutomatic)},
       t0 + 2h,
       t0 + 1h},
      {{line(1, E::kFailed, B::kAutomatic), line(2, E::kRecovered, B::kAutomatic),
        line(3, E::kFailed, B::kAutomatic)},
       std::nullopt,
       t0 + 3h},
      {{line(1, E::kFailed, B::kAutomatic), line(2, E::kStored, B::kAutomatic)},
       t0 + 2h,
       std::nullopt},
      {{line(1, E::kFailed, B::kAutomatic), line(2, E::kStored, B::kWindow)}, t0 + 2h, t0 + 1h},
  };
  int index = 0;
  for (const Case& c : cases) {
    const CollectorHealth health = HealthFrom(c.lines);
    EXPECT_EQ(health.lastNewFile, c.lastNewFile) << "case " << index;
    EXPECT_EQ(health.failingSince, c.failingSince) << "case " << index++;
  }
}

class CollectorHealthTest : public CollectorTest {
 protected:
  static QString At(Clock::time_point at) {
    return HealthTime(std::chrono::time_point_cast<std::chrono::seconds>(at));
  }
  QString LastBody() const { return notices.empty() ? QString() : notices.back().body; }
};

TEST_F(CollectorHealthTest, FailureStreakIsToldAtItsStartAndAgainEachDayItLasts) {
  const uint16_t gone = UnusedLoopbackPort();
  TForm1& window = StartWindow("", gone);
  const Clock::time_point start = now;
  struct Step {
    Clock::duration after;
    QStringList titles;
  };
  const Step steps[] = {
      {0h, {"Automatické stahování selhalo"}},        {1h, {}},  {23h + 59min, {}},
      {24h, {"Automatické stahování stále selhává"}}, {25h, {}}, {47h + 59min, {}},
      {48h, {"Automatické stahování stále selhává"}},
  };
  for (const Step& step : steps) {
    EXPECT_EQ(RunAt(start + step.after), step.titles)
        << std::chrono::duration_cast<std::chrono::minutes>(step.after).count() << " min";
  }
  EXPECT_EQ(LastBody().section('\n', 0, 0), "Selhává od " + At(start) + ".");
  EXPECT_EQ(LastBody().section('\n', 1),
            "Connection Error_1\nspojení odmítnuto, 127.0.0.1:" + QString::number(gone));
  EXPECT_TRUE(ToolTip().contains("\nStahování selhává od " + At(start) + "\n"))
      << ToolTip().toStdString();

  // The device is back: the recovery is told as always, and the streak is over.
  window.Edit2->setText(QString::number(emulator_->Port()));
  EXPECT_EQ(RunAt(start + 49h), QStringList({"Automatické stahování opět funguje"}));
  EXPECT_FALSE(ToolTip().contains("selhává od")) << ToolTip().toStdString();
  EXPECT_EQ(RunAt(start + 73h), QStringList());
}

// quiet=1: runs that succeed without a new file for an hour are told once; a new file ends the
// quiet spell, and only another quiet hour after it is told again.
TEST_F(CollectorHealthTest, QuietHourIsToldOnceUntilANewFileCameAndAnotherHourPassed) {
  PutOnDevice("OLD.TXT", "old");
  WriteBytes(dir / "downloaded.txt", "OLD.TXT\r\n");
  StartWindow("quiet=1\r\n");
  const Clock::time_point start = now;
  struct Step {
    Clock::duration after;
    QStringList titles;
  };
  const Step beforeTheFile[] = {
      {10min, {}}, {59min, {}}, {60min, {"Ze zařízení nepřišel nový soubor"}},
      {90min, {}}, {5h, {}},
  };
  for (const Step& step : beforeTheFile) {
    EXPECT_EQ(RunAt(start + step.after), step.titles)
        << std::chrono::duration_cast<std::chrono::minutes>(step.after).count() << " min";
  }
  notices.clear();
  now = start + 5h + 30min;
  ClickRead();  // a run started by a button tells nothing
  EXPECT_TRUE(notices.empty());

  PutOnDevice("NEW.TXT", "new");
  const Clock::time_point fileCame = start + 6h;
  EXPECT_EQ(RunAt(fileCame), QStringList({"Staženy nové soubory: 1"}));
  EXPECT_EQ(RunAt(fileCame + 59min), QStringList());
  EXPECT_EQ(RunAt(fileCame + 1h), QStringList({"Ze zařízení nepřišel nový soubor"}));
  EXPECT_EQ(LastBody(), "Žádný nový soubor od " + At(fileCame) + ".\nZařízení 127.0.0.1:" +
                            QString::number(emulator_->Port()) + " odpovídá.");
  EXPECT_EQ(RunAt(fileCame + 30h), QStringList());
  EXPECT_TRUE(ToolTip().contains("\nPoslední nový soubor " + At(fileCame) + "\n"))
      << ToolTip().toStdString();
}

// Since when the runs fail and when the last file came are read from the history: a restart
// keeps both, before its first run.
TEST_F(CollectorHealthTest, RestartKeepsSinceWhenItFailsAndWhenTheLastFileCame) {
  PutOnDevice("NEW.TXT", "new");
  TForm1& window = StartWindow();
  const Clock::time_point start = now;
  ASSERT_EQ(RunAt(start), QStringList({"Staženy nové soubory: 1"}));
  window.Edit2->setText(QString::number(UnusedLoopbackPort()));
  ASSERT_EQ(RunAt(start + 1h), QStringList({"Automatické stahování selhalo"}));
  ASSERT_EQ(RunAt(start + 2h), QStringList());

  now = start + 3h;
  Restart();
  const QString tip = ToolTip();
  EXPECT_EQ(tip, "Klient KAVOS\nStahování selhává od " + At(start + 1h) +
                     "\nPoslední nový soubor " + At(start) +
                     "\nAutomatické stahování zatím neproběhlo.");
  RunAt(start + 4h);
  EXPECT_TRUE(ToolTip().contains("selhává od " + At(start + 1h))) << ToolTip().toStdString();
}

}  // namespace
}  // namespace kavos::test
