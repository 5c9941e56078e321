// The window beside the desktop: the notification area's menu and its effects, hiding on close
// and minimize with tray=on (and nothing of it without), the start shown minimized, and the
// notifications of automatic runs through a notifier that records them.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QSystemTrayIcon>

#include "app/Background.h"
#include "link/ListEntry.h"
#include "records/Settings.h"
#include "support/ConfigHome.h"
#include "support/DeviceScripts.h"
#include "support/EventsUntil.h"
#include "support/FormFixture.h"
#include "support/RecordingNotifier.h"
#include "support/ShownToolTip.h"
#include "ui/TrayToolTipText.h"

namespace kavos::test {
namespace {

// The taskbar entry's calls, in words: "show 0.5", "failed unattended", "failed by hand",
// "clear".
class RecordingTaskbar : public TaskbarProgress {
 public:
  explicit RecordingTaskbar(QStringList& calls) : calls_(calls) {}
  void Show(double share) override { calls_.append("show " + QString::number(share)); }
  void Failed(bool unattended) override {
    calls_.append(unattended ? "failed unattended" : "failed by hand");
  }
  void Clear() override { calls_.append("clear"); }

 private:
  QStringList& calls_;
};

// Text from the device in the tooltip (the status line's file names) shows as it is.
TEST(TrayToolTipText, ShowsOutsideTextAsItIs) {
  const QString text = "Klient KAVOS\nchyba: <b>a&amp;b.txt</b> <i>";
  EXPECT_EQ(ShownToolTip(TrayToolTipText(text)).replace(QChar(0x2028), '\n'), text);
}

class BackgroundTest : public FormTest {
 protected:
  Background& CreateBackground(bool areaAvailable = true) {
    background = std::make_unique<Background>(
        *form, dialogs,
        BackgroundSetup{[areaAvailable] { return areaAvailable; }, dir / "client_wifi_kavos",
                        std::make_unique<RecordingNotifier>(notices),
                        std::make_unique<RecordingTaskbar>(taskbar)});
    return *background;
  }
  // The settings for a device that is not there: an automatic run fails at its connect.
  TForm1& CreateUnreachable(const std::string& more) {
    WriteSettings(LoopbackSettings(UnusedLoopbackPort(), more));
    return CreateForm();
  }
  void Tick() { emit form->Timer1.Tick(); }

#ifndef _WIN32
  ConfigHome config;  // the start at logon's entry goes here
#endif
  std::vector<Notice> notices;
  QStringList taskbar;
  std::unique_ptr<Background> background;
};

TEST_F(BackgroundTest, MenuOpensTheWindowSwitchesTheAutomaticDownloadAndQuits) {
  TForm1& window = CreateUnreachable("asm=7\r\n");
  TrayIcon& tray = CreateBackground().TrayForTests();
  QStringList entries;
  for (const QAction* action : tray.MenuForTests().actions()) {
    if (!action->isSeparator()) entries.append(action->text());
  }
  EXPECT_EQ(entries, QStringList({"Otevřít okno", "Historie stahování", "Automatické stahování",
                                  "Spouštět po přihlášení", "Ukončit"}));

  // The tick and the check box are twins, both ways.
  tray.ActionsForTests().automaticDownload->trigger();
  EXPECT_TRUE(window.CheckBox1->isChecked());
  EXPECT_EQ(window.Panel2->height(), 47);  // CheckBox1Click ran
  EXPECT_TRUE(window.Timer1.EnabledForTests());
  window.CheckBox1->setChecked(false);
  EXPECT_FALSE(tray.ActionsForTests().automaticDownload->isChecked());
  window.CheckBox1->setChecked(true);
  EXPECT_TRUE(tray.ActionsForTests().automaticDownload->isChecked());

  tray.ActionsForTests().openWindow->trigger();
  EXPECT_TRUE(window.isVisible());

  QSignalSpy closed(&window, &TForm1::Closed);
  tray.ActionsForTests().quit->trigger();
  EXPECT_EQ(closed.count(), 1);
  EXPECT_FALSE(window.isVisible());
  EXPECT_NE(Settings().find("asm=7\r\n"), std::string::npos) << Settings();
  EXPECT_NE(Settings().find("as=on\r\n"), std::string::npos) << Settings();
}

// The tick shows what the system holds, whoever wrote it, and switches the entry.
TEST_F(BackgroundTest, StartAtLogonTickReadsAndWritesTheEntry) {
  CreateUnreachable("");
  TrayIcon& tray = CreateBackground().TrayForTests();
  const LogonStart entry(dir / "client_wifi_kavos");
  EXPECT_FALSE(tray.ActionsForTests().startAtLogon->isChecked());
  entry.Register();
  emit tray.MenuForTests().aboutToShow();
  EXPECT_TRUE(tray.ActionsForTests().startAtLogon->isChecked());
  tray.ActionsForTests().startAtLogon->trigger();
  EXPECT_FALSE(tray.ActionsForTests().startAtLogon->isChecked());
  EXPECT_FALSE(entry.Registered());
  tray.ActionsForTests().startAtLogon->trigger();
  EXPECT_TRUE(entry.Registered());
  entry.Unregister();
}

// With tray=on the window hides instead of closing, automatic runs go on while it is hidden,
// and the settings are written when the program really ends.
TEST_F(BackgroundTest, TrayOnClosingHidesAndAutomaticRunsGoOnUntilQuit) {
  ScriptedDevice device;
  device.Accept().Expect("NS_ALL").Send(Response(9997, "new.txt   3")).Expect("NS_NEXT");
  device.Send(Response(9998));
  device.Accept().Expect("SS_NS").Send(Response(9997)).Expect("new.txt");
  device.Send(Response(1, "new")).Expect("SS1").Send(Response(9998));
  device.Start();
  std::filesystem::create_directory(dir / "dl");
  const std::string folder = (dir / "dl").string() + kDirSeparator;
  TForm1& window = CreateFormFor(device, "tray=on\r\nasm=1\r\nas=on\r\nDir=" + folder + "\r\n");
  CreateBackground();
  window.show();
  const std::string before = Settings();
  QSignalSpy closed(&window, &TForm1::Closed);

  EXPECT_FALSE(window.close());
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(closed.count(), 0);
  EXPECT_EQ(Settings(), before);  // nothing is written until the real end

  Tick();
  EXPECT_EQ(ReadBytes(dir / "dl" / "new.txt"), "new");
  EXPECT_FALSE(window.isVisible());
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].title, "Staženy nové soubory: 1");
  EXPECT_EQ(notices[0].body, "new.txt");
  EXPECT_EQ(notices[0].folderToOpen, QString::fromStdString(folder));
  EXPECT_EQ(background->TrayForTests().StateForTests(), TrayState::kIdle);
  const QString tip = ShownToolTip(background->TrayForTests().Icon().toolTip());
  EXPECT_TRUE(tip.endsWith(": staženo souborů: 1")) << tip.toStdString();

  window.Edit3->setText("5");
  background->TrayForTests().ActionsForTests().quit->trigger();
  EXPECT_EQ(closed.count(), 1);
  EXPECT_NE(Settings().find("asm=5\r\n"), std::string::npos) << Settings();
  EXPECT_NE(Settings().find("as=on\r\n"), std::string::npos) << Settings();
}

TEST_F(BackgroundTest, TrayOnMinimizingHidesAndComingForwardRestores) {
  TForm1& window = CreateUnreachable("tray=on\r\n");
  CreateBackground();
  window.show();
  window.showMinimized();
  EXPECT_TRUE(EventsUntil([&] { return !window.isVisible(); }));
  window.ComeForward();
  EXPECT_TRUE(window.isVisible());
  EXPECT_FALSE(window.isMinimized());
}

// Where nothing can hold the window, or the settings do not ask for it, closing closes.
TEST_F(BackgroundTest, WithoutTrayOnOrANotificationAreaClosingCloses) {
  struct Case {
    const char* settings;
    bool areaAvailable;
  };
  for (const Case& c : {Case{"tray=on\r\n", false}, Case{"tray=off\r\n", true}, Case{"", true}}) {
    TForm1& window = CreateUnreachable(c.settings);
    CreateBackground(c.areaAvailable);
    window.show();
    QSignalSpy closed(&window, &TForm1::Closed);
    EXPECT_TRUE(window.close()) << c.settings;
    EXPECT_EQ(closed.count(), 1) << c.settings;
    EXPECT_NE(Settings().find("as=off\r\n"), std::string::npos) << c.settings;
    background.reset();
  }
}

TEST_F(BackgroundTest, StartMinimizedHidesInTheAreaOrMinimizesWithoutOne) {
  CreateUnreachable("");
  CreateBackground(true).ShowWindow(true);
  EXPECT_FALSE(form->isVisible());
  background.reset();
  CreateUnreachable("");
  CreateBackground(false).ShowWindow(true);
  EXPECT_TRUE(form->isVisible());
  EXPECT_TRUE(form->isMinimized());
}

// The icon and its menu are not part of the window's first picture: they come once it has
// painted. A start hidden in the notification area has no picture, and the icon at once.
TEST_F(BackgroundTest, TheIconComesAfterTheFirstPaintOrAtOnceWhenStartedHidden) {
  const auto menus = [] {
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
      count += qobject_cast<QMenu*>(widget) != nullptr;
    return count;
  };
  CreateUnreachable("");
  CreateBackground(true).ShowWindow(false);
  EXPECT_EQ(menus(), 0);
  EXPECT_TRUE(EventsUntil([&] { return menus() == 1; }));
  background.reset();
  EXPECT_EQ(menus(), 0);

  CreateUnreachable("");
  CreateBackground(true).ShowWindow(true);
  EXPECT_EQ(menus(), 1);
}

// Whether there is a notification area (a question to the display server and the session bus)
// is asked once it matters: with tray=on at the first close, else once the window has painted,
// for the icon; never before the window's first picture.
TEST_F(BackgroundTest, TheNotificationAreaIsAskedOnceItMatters) {
  int asked = 0;
  const auto make = [&] {
    background = std::make_unique<Background>(
        *form, dialogs,
        BackgroundSetup{[&asked] { return ++asked, true; }, dir / "client_wifi_kavos",
                        std::make_unique<RecordingNotifier>(notices)});
  };
  TForm1& window = CreateUnreachable("tray=on\r\n");
  make();
  window.show();
  EXPECT_EQ(asked, 0);
  EXPECT_FALSE(window.close());  // hidden in the area, not closed
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(asked, 1);
  window.show();
  window.close();
  EXPECT_EQ(asked, 1);
  background.reset();

  asked = 0;
  CreateUnreachable("");
  make();
  background->ShowWindow(false);
  EXPECT_EQ(asked, 0);
  EXPECT_TRUE(EventsUntil([&] { return asked == 1; }));  // the icon, after the first paint
}

// A failed automatic run is told with the status line and its cause; a streak of them once.
// Runs started by a button are told nothing, and notify=off silences the automatic ones.
TEST_F(BackgroundTest, FailedRunsAreToldOnceAndButtonRunsNever) {
  TForm1& window = CreateUnreachable("asm=1\r\nas=on\r\n");
  CreateBackground();
  Tick();
  Tick();
  ClickRead();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].title, "Automatické stahování selhalo");
  const QString cause = "spojení odmítnuto, 127.0.0.1:" + QString::number(window.IdTCPClient1.Port);
  EXPECT_EQ(notices[0].body, "Connection Error_1\n" + cause);
  EXPECT_TRUE(notices[0].warning);
  EXPECT_EQ(background->TrayForTests().StateForTests(), TrayState::kFailed);
  EXPECT_TRUE(background->TrayForTests().Icon().toolTip().contains("Connection Error_1: " + cause));

  background.reset();
  notices.clear();
  CreateUnreachable("asm=1\r\nas=on\r\nnotify=off\r\n");
  CreateBackground();
  Tick();
  EXPECT_TRUE(notices.empty());
  EXPECT_EQ(background->TrayForTests().StateForTests(), TrayState::kFailed);
}

// An automatic run sets aside the files it cannot store (a name too long, a file too large, the
// device's refusal), fetches the rest and names each set-aside file with its cause; the next run
// asks for none of the stored ones. A download by the button still ends at the first failure.
TEST_F(BackgroundTest, AutomaticRunsSetAsideWhatCannotBeStoredAndNameIt) {
  auto listing = [](ScriptedDevice& device) {
    ScriptListingOf(device, ListWithUnstorableFiles());
    device.Accept();
  };
  ScriptedDevice device;
  listing(device);  // the first run
  ScriptOneByteFile(device, "a.txt");
  device.Expect("SS_NS").Send(Response(9999, "Zaneprazdnen"));
  ScriptOneByteFile(device, "e.txt");
  listing(device);  // the second run
  device.Expect("SS_NS").Send(Response(9999, "Zaneprazdnen"));
  device.Accept();  // the button's download: it stops at the long name
  ScriptOneByteFile(device, "a.txt");
  ScriptFile(device, kTooLongName, {{Response(1, "n"), "SS1"}, {Response(9998), ""}});
  device.Start();
  std::filesystem::create_directory(dir / "dl");
  TForm1& window =
      CreateFormFor(device, "asm=1\r\nas=on\r\nDir=" + (dir / "dl").string() + "/\r\n");
  CreateBackground();

  Tick();
  Tick();

  EXPECT_EQ(RegisteredNames(), (std::vector<std::string>{"a.txt", "e.txt"}));
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_EQ(notices[0].title, "Automatické stahování selhalo");
  for (const QString& said :
       {QString::fromStdString(kTooLongName) + " – název souboru nelze na tomto disku použít",
        QStringLiteral("big.bin – soubor big.bin je větší než 1000000 B"),
        QStringLiteral("r.txt – zařízení odmítlo: Zaneprazdnen")}) {
    EXPECT_TRUE(notices[0].body.contains(said)) << notices[0].body.toStdString();
  }
  EXPECT_EQ(notices[1].title, "Staženy nové soubory: 2");
  const QString tip = background->TrayForTests().Icon().toolTip();
  EXPECT_TRUE(tip.contains("r.txt – zařízení odmítlo")) << tip.toStdString();
  // The line ends on the first file set aside, never on "all downloaded".
  EXPECT_EQ(window.StatusText(),
            "Chyba při stahování souboru " + QString::fromStdString(kTooLongName));

  ChooseMarking(Marking::kAll);
  ClickDownload();

  EXPECT_EQ(window.StatusText(), "Connection Error_2");
  EXPECT_EQ(RegisteredNames(), (std::vector<std::string>{"a.txt", "e.txt"}));
  const std::string wire = device.Received();
  EXPECT_EQ(wire.find("big.bin"), std::string::npos);
  EXPECT_EQ(wire.find(kTooLongName), wire.rfind(kTooLongName));  // asked by the button alone
}

// While files come the taskbar entry shows the share of the marked files' bytes done and the
// icon's tooltip which file comes, of how many, and the share; at the end the entry clears and
// the tooltip says the last automatic run's result again. A name that looks like markup shows
// as it is.
TEST_F(BackgroundTest, DownloadShowsOnTheTaskbarAndInTheIconsToolTip) {
  ScriptedDevice device;
  device.Accept();
  ScriptFile(device, "a.txt",
             {{Response(1, "abc"), "SS1"}, {Response(2, "def"), "SS1"}, {Response(9998), ""}});
  ScriptFile(device, "&lt;i&gt;.txt", {{Response(1, "ghi"), "SS1"}, {Response(9998), ""}});
  device.Start();
  std::filesystem::create_directory(dir / "dl");
  TForm1& window = CreateFormFor(device, "Dir=" + (dir / "dl").string() + kDirSeparator + "\r\n");
  TrayIcon& tray = CreateBackground().TrayForTests();
  const QString idle = tray.Icon().toolTip();
  AddEntries({"a.txt         6", "&lt;i&gt;.txt 3"});
  Mark({0, 1});
  QStringList tips;
  QObject::connect(&window.DownloadProgressReported(), &DownloadProgressReport::DownloadProgressed,
                   &window, [&] { tips.append(ShownToolTip(tray.Icon().toolTip())); });

  ClickDownload();

  ASSERT_EQ(window.StatusText(), "Všechny označené soubory staženy OK.");
  ASSERT_GE(tips.size(), 2);
  EXPECT_EQ(tips.front(), "Stahuje se soubor 1 z 2: a.txt (0 %)");
  EXPECT_EQ(tips.back(), "Stahuje se soubor 2 z 2: &lt;i&gt;.txt (100 %)");
  EXPECT_EQ(tray.Icon().toolTip(), idle);
  ASSERT_GE(taskbar.size(), 4);
  EXPECT_EQ(taskbar.front(), "clear");
  EXPECT_EQ(taskbar[1], "show 0");
  EXPECT_EQ(taskbar.mid(taskbar.size() - 2), QStringList({"show 1", "clear"}));
}

// A failed run leaves the entry's error state until the next run: asking for attention after an
// automatic run, not after one by hand.
TEST_F(BackgroundTest, FailedRunsLeaveTheTaskbarsErrorStateUntilTheNextRun) {
  TForm1& window = CreateUnreachable("asm=1\r\nas=on\r\n");
  CreateBackground();
  Tick();
  ASSERT_FALSE(taskbar.isEmpty());
  EXPECT_EQ(taskbar.back(), "failed unattended");
  taskbar.clear();
  Tick();
  ASSERT_FALSE(taskbar.isEmpty());
  EXPECT_EQ(taskbar.front(), "clear");  // the next run takes it away as it starts
  EXPECT_EQ(taskbar.back(), "failed unattended");

  window.CheckBox1->setChecked(false);
  AddEntries({"a.txt"});
  Mark({0});
  taskbar.clear();
  ClickDownload();
  ASSERT_EQ(window.StatusText(), "Connection Error_2");
  EXPECT_EQ(taskbar, QStringList({"clear", "failed by hand"}));
}

// On a real X server with a notification area (scripts/tray_x11.sh starts one and sets
// KAVOS_TRAY_AREA); skipped elsewhere.
TEST_F(BackgroundTest, TrayAreaHoldsTheIconAndItsClickBringsTheWindow) {
  if (qEnvironmentVariableIsEmpty("KAVOS_TRAY_AREA")) GTEST_SKIP() << "no notification area here";
  ASSERT_TRUE(QSystemTrayIcon::isSystemTrayAvailable());
  TForm1& window = CreateUnreachable("tray=on\r\n");
  CreateBackground(QSystemTrayIcon::isSystemTrayAvailable()).ShowWindow(true);
  QSystemTrayIcon& icon = background->TrayForTests().Icon();
  EXPECT_TRUE(icon.isVisible());
  EXPECT_TRUE(EventsUntil([&] { return !icon.geometry().isEmpty(); }));
  EXPECT_FALSE(window.isVisible());
  emit icon.activated(QSystemTrayIcon::Trigger);
  EXPECT_TRUE(EventsUntil([&] { return window.isVisible(); }));
  EXPECT_FALSE(window.close());  // tray=on: it goes back
  EXPECT_FALSE(window.isVisible());
}

}  // namespace
}  // namespace kavos::test
