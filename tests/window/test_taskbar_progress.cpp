// A download's progress on the window's taskbar entry, as a Linux desktop's docks and task
// managers read it: the launcher entry's Update signals, seen on a private session bus while
// the window downloads from a scripted device; and the attention it asks for after a failed
// automatic run, until the next run.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QVariantMap>

#include "app/Background.h"
#include "link/ListEntry.h"
#include "support/DeviceScripts.h"
#include "support/EventsUntil.h"
#include "support/FormFixture.h"
#include "support/PrivateSessionBus.h"
#include "ui/TaskbarProgressDbus.h"

namespace kavos::test {

// What a dock keeps of the signals for one entry: each signal's properties, and the entry's
// state they add up to.
class LauncherEntryDock : public QObject {
  Q_OBJECT

 public:
  QList<QVariantMap> updates;
  QVariantMap state;
  int markers = 0;

  double Progress() const { return state.value("progress").toDouble(); }
  bool ProgressVisible() const { return state.value("progress-visible").toBool(); }
  bool Urgent() const { return state.value("urgent").toBool(); }

 public slots:
  void Update(const QString& application, const QVariantMap& properties) {
    if (application != "application://kavos-client.desktop") return;
    updates.append(properties);
    state.insert(properties);
  }
  void Marker() { ++markers; }
};

namespace {

class TaskbarProgressTest : public FormTest {
 protected:
  void SetUp() override {
    if (!PrivateSessionBus::DaemonInstalled()) {
      GTEST_SKIP() << "no dbus-daemon (package dbus-daemon)";
    }
    std::string error;
    ASSERT_TRUE(bus.Start(error)) << error;
    dockBus = std::make_unique<QDBusConnection>(bus.Connect("dock"));
    ASSERT_TRUE(dockBus->connect(QString(), QString(), "com.canonical.Unity.LauncherEntry",
                                 "Update", &dock, SLOT(Update(QString, QVariantMap))));
    ASSERT_TRUE(
        dockBus->connect(QString(), QString(), kMarkerInterface, "Marker", &dock, SLOT(Marker())));
  }
  void TearDown() override {
    background.reset();
    form.reset();
    dockBus.reset();
  }

  // The window's surroundings, its taskbar entry speaking on the private bus.
  void CreateBackground() {
    background = std::make_unique<Background>(
        *form, dialogs,
        BackgroundSetup{[] { return false; }, dir / "client_wifi_kavos", nullptr,
                        std::make_unique<LauncherEntryProgress>(bus.Connect("window"))});
  }
  // Lets the signals sent so far arrive: the last one says `done`.
  bool Arrived(const std::function<bool()>& done) { return EventsUntil(done); }
  // Every signal the window has sent so far has arrived once one sent after them on its
  // connection has: the bus keeps one sender's messages in order.
  bool AllArrived() {
    const int markers = dock.markers;
    QDBusConnection window = bus.Connect("window");
    window.send(QDBusMessage::createSignal("/", kMarkerInterface, "Marker"));
    return EventsUntil([&] { return dock.markers > markers; });
  }

  static inline const QString kMarkerInterface = QStringLiteral("cz.kavos.Test");

  PrivateSessionBus bus;
  std::unique_ptr<QDBusConnection> dockBus;
  LauncherEntryDock dock;
  std::unique_ptr<Background> background;
};

TEST_F(TaskbarProgressTest, DownloadRisesFromZeroToOneAndEndsHidden) {
  ScriptedDevice device;
  device.Accept();
  ScriptFile(device, "a.txt",
             {{Response(1, "abc"), "SS1"}, {Response(2, "def"), "SS1"}, {Response(9998), ""}});
  ScriptFile(device, "b.txt", {{Response(1, "ghi"), "SS1"}, {Response(9998), ""}});
  device.Start();
  std::filesystem::create_directory(dir / "dl");
  CreateFormFor(device, "Dir=" + (dir / "dl").string() + "/\r\n");
  CreateBackground();
  AddEntries({MakeListEntry("a.txt", 6).c_str(), MakeListEntry("b.txt", 3).c_str()});
  Mark({0, 1});

  ClickDownload();

  ASSERT_EQ(form->StatusText(), "Všechny označené soubory staženy OK.");
  ASSERT_TRUE(Arrived([&] { return !dock.updates.isEmpty() && !dock.ProgressVisible(); }));
  QList<double> shares;
  QVariantMap state;
  for (const QVariantMap& update : dock.updates) {
    state.insert(update);
    if (update.contains("progress") && state.value("progress-visible").toBool()) {
      shares.append(update.value("progress").toDouble());
    }
  }
  ASSERT_GE(shares.size(), 2);
  EXPECT_EQ(shares.front(), 0.0);
  EXPECT_EQ(shares.back(), 1.0);
  EXPECT_TRUE(std::is_sorted(shares.begin(), shares.end()));
  EXPECT_FALSE(dock.Urgent());
}

// A failed automatic run asks for attention (nobody was watching) and keeps asking until the
// next run starts; a failed run by hand shows nothing, the person is at the window.
TEST_F(TaskbarProgressTest, FailedAutomaticRunAsksForAttentionUntilTheNextRun) {
  ScriptedDevice device;
  device.Accept().Expect("NS_ALL").Send(Response(9999, "plno"));
  device.Accept().Expect("NS_ALL").Send(Response(9998));
  device.Start();
  CreateFormFor(device, "asm=1\r\nas=on\r\n");
  CreateBackground();

  emit form->Timer1.Tick();
  ASSERT_EQ(form->StatusText(), "plno");
  ASSERT_TRUE(Arrived([&] { return dock.Urgent(); }));
  EXPECT_FALSE(dock.ProgressVisible());

  const auto told = dock.updates.size();
  emit form->Timer1.Tick();  // the next run succeeds
  ASSERT_EQ(form->StatusText(), "Disk KAVOS načten OK, 0 souborů.");
  ASSERT_TRUE(Arrived([&] { return dock.updates.size() > told && !dock.Urgent(); }));

  const auto before = dock.updates.size();
  form->CheckBox1->setChecked(false);
  form->IdTCPClient1.Port = UnusedLoopbackPort();
  AddEntries({"c.txt"});
  Mark({0});
  ClickDownload();
  ASSERT_EQ(form->StatusText(), "Connection Error_2");
  ASSERT_TRUE(AllArrived());
  for (auto i = before; i < dock.updates.size(); ++i) {
    EXPECT_FALSE(dock.updates[i].value("urgent").toBool());
  }
  EXPECT_FALSE(dock.Urgent());
  EXPECT_FALSE(dock.ProgressVisible());
}

}  // namespace
}  // namespace kavos::test

#include "test_taskbar_progress.moc"
