// Automatic download in the window: the switch, the interval field, the minute timer, and the
// run that a tick starts at the countdown's end (the countdown's own rule is in
// core/test_countdown.cpp).
// Ticks are delivered by hand, as the timer would; no test waits for minutes.
#include "support/ChildProcess.h"
#include "support/EmulatorUnderTest.h"
#include "support/FormFixture.h"

namespace kavos::test {
namespace {

class AutoDownloadTest : public FormTest {
 protected:
  // A window whose device is out of reach, so an automatic run shows itself by
  // the read's "Connection Error_1" without waiting.
  TForm1& CreateUnreachable(const std::string& interval) {
    uint16_t unusedPort = UnusedLoopbackPort();
    WriteSettings(LoopbackSettings(unusedPort, "asm=" + interval + "\r\n"));
    return CreateForm();
  }
  // A tick as the timer delivers it: an error goes to the error report.
  void Tick() { emit form->Timer1.Tick(); }
  // Ticks until the status shows a run, at most `limit` ticks; returns the count.
  int TicksUntilARun(int limit) {
    form->StatusBar1->SetText("waiting");
    for (int tick = 1; tick <= limit; ++tick) {
      Tick();
      if (form->StatusText() != "waiting") return tick;
    }
    return -1;
  }
};

TEST_F(AutoDownloadTest, SwitchShowsTheIntervalRowAndRunsTheTimer) {
  TForm1& window = CreateUnreachable("5");
  window.CheckBox1->setChecked(true);
  EXPECT_EQ(window.Panel2->height(), 47);
  EXPECT_FALSE(window.Label5->isHidden());
  EXPECT_FALSE(window.Edit3->isHidden());
  EXPECT_FALSE(window.Label7->isHidden());
  EXPECT_TRUE(window.Timer1.EnabledForTests());
  EXPECT_EQ(window.State.MinutesLeft, 5);
  window.State.MinutesLeft = 3;
  window.CheckBox1->setChecked(false);
  EXPECT_EQ(window.Panel2->height(), 25);
  EXPECT_TRUE(window.Edit3->isHidden());
  EXPECT_FALSE(window.Timer1.EnabledForTests());
  EXPECT_EQ(window.State.MinutesLeft, 3);  // kept
}

// A run reads the list, marks what is not downloaded and downloads it.
TEST_F(AutoDownloadTest, RunReadsMarksAndDownloads) {
  ScriptedDevice device;
  device.Accept().Expect("NS_ALL");
  device.Send(Response(9997, "old.txt   3")).Expect("NS_NEXT");
  device.Send(Response(9997, "new.txt   3")).Expect("NS_NEXT").Send(Response(9998));
  device.Accept().Expect("SS_NS").Send(Response(9997)).Expect("new.txt");
  device.Send(Response(1, "new")).Expect("SS1").Send(Response(9998));
  device.Start();
  std::filesystem::create_directory(dir / "dl");
  WriteBytes(dir / "downloaded.txt", "old.txt\r\n");
  TForm1& window =
      CreateFormFor(device, "asm=1\r\nas=on\r\nDir=" + (dir / "dl").string() + "/\r\n");
  int periods = window.Timer1.PeriodStartsForTests();
  Tick();
  EXPECT_EQ(device.Received(),
            "NS_ALLNS_NEXTNS_NEXT"
            "SS_NSnew.txtSS1");
  EXPECT_EQ(ReadBytes(dir / "dl" / "new.txt"), "new");
  EXPECT_EQ(RegisteredNames(), (std::vector<std::string>{"old.txt", "new.txt"}));
  EXPECT_EQ(window.StatusText(), "Všechny označené soubory staženy OK.");
  EXPECT_TRUE(window.Timer1.EnabledForTests());
  EXPECT_EQ(window.Timer1.PeriodStartsForTests(),
            periods + 2);  // after the read and after the download
}

// kavos, run from a timer on the same records, fetches a file before the window's tick. The
// window's run takes the register as it now stands: it asks only for the file that came later,
// and each name is registered once.
TEST_F(AutoDownloadTest, RunLeavesWhatKavosFetchedMeanwhile) {
  TempDir deviceFolder;
  WriteBytes(deviceFolder.path() / "A.TXT", "by kavos");
  EmulatorUnderTest emulator(deviceFolder.path());
  ScriptedDevice device;  // the window's view of the device, once B.TXT has come too
  device.Accept().Expect("NS_ALL");
  device.Send(Response(9997, "A.TXT         8")).Expect("NS_NEXT");
  device.Send(Response(9997, "B.TXT         5")).Expect("NS_NEXT").Send(Response(9998));
  device.Accept().Expect("SS_NS").Send(Response(9997)).Expect("B.TXT");
  device.Send(Response(1, "later")).Expect("SS1").Send(Response(9998));
  device.Start();
  const std::filesystem::path downloads = dir / "dl";
  std::filesystem::create_directory(downloads);
  CreateFormFor(device, "asm=1\r\nas=on\r\nDir=" + downloads.string() + "/\r\n");

  ChildProcess kavos(
      KAVOS_CONSOLE_EXECUTABLE,
      {"--settings", (dir / "inici.ini").string(), "--register", (dir / "downloaded.txt").string(),
       "--host", "127.0.0.1", "--port", std::to_string(emulator.Port()), "--dir",
       downloads.string(), "-q", "get", "--new"});
  ASSERT_EQ(kavos.Wait(), 0) << kavos.Err();
  ASSERT_EQ(RegisteredNames(), (std::vector<std::string>{"A.TXT"}));
  Tick();

  EXPECT_EQ(device.Received(), "NS_ALLNS_NEXTNS_NEXTSS_NSB.TXTSS1");
  EXPECT_EQ(RegisteredNames(), (std::vector<std::string>{"A.TXT", "B.TXT"}));
  EXPECT_EQ(ReadBytes(downloads / "A.TXT"), "by kavos");
  EXPECT_EQ(ReadBytes(downloads / "B.TXT"), "later");
}

// Changing the interval restarts the countdown but not the running tick period.
TEST_F(AutoDownloadTest, NewIntervalRestartsTheCountdownOnly) {
  TForm1& window = CreateUnreachable("10");
  window.CheckBox1->setChecked(true);
  Tick();
  Tick();
  int periods = window.Timer1.PeriodStartsForTests();
  window.Edit3->setText("2");
  EXPECT_EQ(window.State.MinutesLeft, 2);
  EXPECT_EQ(window.Timer1.PeriodStartsForTests(), periods);
  EXPECT_EQ(TicksUntilARun(10), 2);
  EXPECT_EQ(window.StatusText(), "Connection Error_1");  // the run's read
  EXPECT_TRUE(window.Timer1.EnabledForTests()) << "the read switched it on again";
  EXPECT_EQ(window.State.MinutesLeft, 2) << "the next countdown starts from the field";
}

// Unticking and ticking again counts from the field and starts a fresh period.
TEST_F(AutoDownloadTest, TickingAgainStartsAFreshCountdownAndPeriod) {
  TForm1& window = CreateUnreachable("4");
  window.CheckBox1->setChecked(true);
  Tick();
  int periods = window.Timer1.PeriodStartsForTests();
  window.CheckBox1->setChecked(false);
  window.CheckBox1->setChecked(true);
  EXPECT_EQ(window.Timer1.PeriodStartsForTests(), periods + 1);
  EXPECT_EQ(TicksUntilARun(10), 4);
}

TEST_F(AutoDownloadTest, BadIntervalGoesToTheErrorReport) {
  TForm1& window = CreateUnreachable("7");
  window.Edit3->setText("");
  EXPECT_EQ(dialogs.errors, QStringList("'' is not a valid integer value."));
  EXPECT_EQ(window.State.MinutesLeft, 7);
  window.Edit3->setText("x");
  window.CheckBox1->setChecked(true);  // the row and the timer come all the same
  EXPECT_EQ(window.Panel2->height(), 47);
  EXPECT_TRUE(window.Timer1.EnabledForTests());
  EXPECT_EQ(window.State.MinutesLeft, 7);
  EXPECT_EQ(dialogs.errors.size(), 3);
}

// A countdown that ends while the interval cannot be read stalls: the timer
// stays off, nothing runs, until an operation of the user's switches it on.
TEST_F(AutoDownloadTest, StalledUntilTheUsersReadSwitchesTheTimerOn) {
  TForm1& window = CreateUnreachable("1");
  window.CheckBox1->setChecked(true);
  window.Edit3->setText("?");
  window.StatusBar1->SetText("waiting");
  Tick();
  EXPECT_FALSE(window.Timer1.EnabledForTests());
  EXPECT_EQ(window.State.MinutesLeft, 0);
  EXPECT_EQ(window.StatusText(), "waiting");
  EXPECT_TRUE(window.CheckBox1->isChecked());
  ClickRead();
  EXPECT_TRUE(window.Timer1.EnabledForTests());
  Tick();
  EXPECT_EQ(window.State.MinutesLeft, 65535);
}

// A read that cannot apply the device's address ends the tick's work:
// no download, and the timer stays off.
TEST_F(AutoDownloadTest, BadPortEndsTheTicksWork) {
  TForm1& window = CreateUnreachable("1");
  window.CheckBox1->setChecked(true);
  AddEntries({"a.txt"});
  Mark({0});
  window.Edit2->setText("nope");
  window.StatusBar1->SetText("waiting");
  Tick();
  EXPECT_EQ(window.StatusText(), "waiting");
  EXPECT_FALSE(window.Timer1.EnabledForTests());
  EXPECT_EQ(dialogs.errors.size(), 1);
}

TEST_F(AutoDownloadTest, SwitchAndIntervalSurviveARestart) {
  TForm1& window = CreateUnreachable("9");
  window.CheckBox1->setChecked(true);
  ASSERT_TRUE(window.close());
  TForm1& again = CreateForm();
  EXPECT_TRUE(again.CheckBox1->isChecked());
  EXPECT_EQ(again.Edit3->text(), "9");
  EXPECT_EQ(again.State.MinutesLeft, 9);
  EXPECT_TRUE(again.Timer1.EnabledForTests());
}

}  // namespace
}  // namespace kavos::test
