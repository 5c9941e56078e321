// The system kept awake while a download runs, and only then: on Linux a lock of logind, asked
// for on a private bus of the test's own (dbus-daemon) from a fake logind that records each
// call and sees when its lock is let go; on Windows the thread's execution state.
#include <QTimer>

#include "support/ChildProcess.h"
#include "support/EmulatorUnderTest.h"
#include "support/FormFixture.h"

#ifdef _WIN32
#include "common/SystemApiWindows.h"
#else
#include <QDBusConnection>
#include <QProcess>
#include <QThread>

#include "support/FakeLogindDbus.h"
#endif

namespace kavos::test {

namespace {

const char* const kWindowWhy = "Stahují se soubory z disku KAVOS";

// Whether the system is held awake now, and, where the test sees them, the requests made.
class AwakeProbe {
 public:
#ifdef _WIN32
  bool Start() { return true; }
  void Stop() {}
  // The thread's state, read by setting it (the call returns the one before) and set back.
  bool HeldNow() {
    const EXECUTION_STATE before = SetThreadExecutionState(ES_CONTINUOUS);
    if (before & ES_CONTINUOUS) SetThreadExecutionState(before);
    return (before & ES_CONTINUOUS) && (before & ES_SYSTEM_REQUIRED);
  }
#else
  // A bus of its own, its address where the programs look for the system bus, and logind on it
  // in a thread of its own: the window's thread waits for the answer.
  bool Start() {
    address_ = "unix:path=" + QString::fromStdString((dir_ / "system_bus").string());
    daemon_.start("/usr/bin/dbus-daemon", {"--session", "--nofork", "--nopidfile",
                                           "--address=" + address_, "--print-address"});
    if (!daemon_.waitForReadyRead(10000)) return false;
    thread_.start();
    logind_.moveToThread(&thread_);
    bus_ = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address_, "logind"));
    if (!bus_->registerObject("/org/freedesktop/login1", &logind_,
                              QDBusConnection::ExportAllSlots) ||
        !bus_->registerService("org.freedesktop.login1")) {
      return false;
    }
    before_ = qgetenv("DBUS_SYSTEM_BUS_ADDRESS");
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", address_.toUtf8());
    return true;
  }
  void Stop() {
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", before_);
    bus_.reset();
    QDBusConnection::disconnectFromBus("logind");
    thread_.quit();
    thread_.wait();
    daemon_.kill();
    daemon_.waitForFinished(10000);
  }
  bool HeldNow() { return logind_.Held(); }
  std::vector<FakeLogind::Call> Calls() { return logind_.Calls(); }
#endif

 private:
#ifndef _WIN32
  TempDir dir_;
  QString address_;
  QByteArray before_;
  QProcess daemon_;
  QThread thread_;
  FakeLogind logind_;
  std::unique_ptr<QDBusConnection> bus_;
#endif
};

class StayAwakeTest : public FormTest {
 protected:
  void SetUp() override {
#ifndef _WIN32
    if (!std::filesystem::exists("/usr/bin/dbus-daemon")) {
      GTEST_SKIP() << "no dbus-daemon (package dbus-daemon)";
    }
#endif
    ASSERT_TRUE(probe.Start());
  }
  void TearDown() override { probe.Stop(); }

  AwakeProbe probe;
};

TEST_F(StayAwakeTest, DownloadHoldsTheSystemAwakeUntilItsEnd) {
  ScriptedDevice device;
  device.Accept().Expect("SS_NS").Send(Response(9997)).Expect("a.txt");
  device.Send(Response(1, "first")).Expect("SS1").Send(Response(9998));
  device.Start();
  std::filesystem::create_directory(dir / "dl");
  TForm1& window = CreateFormFor(device, "Dir=" + (dir / "dl").string() + "/\r\n");
  AddEntries({"a.txt         5"});
  Mark({0});
  std::optional<bool> during;
  QTimer::singleShot(0, &window, [&] { during = probe.HeldNow(); });  // at the first point
  EXPECT_FALSE(probe.HeldNow());

  ClickDownload();

  ASSERT_EQ(ReadBytes(dir / "dl" / "a.txt"), "first");
  ASSERT_TRUE(during.has_value());
  EXPECT_TRUE(*during);
  EXPECT_FALSE(probe.HeldNow());
#ifndef _WIN32
  const std::vector<FakeLogind::Call> calls = probe.Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].what, "idle");
  EXPECT_EQ(calls[0].who, "Klient KAVOS");
  EXPECT_EQ(calls[0].why, kWindowWhy);
  EXPECT_EQ(calls[0].mode, "block");
#endif
}

#ifndef _WIN32
// Reading the list, or a download with nothing marked, asks for nothing.
TEST_F(StayAwakeTest, NothingIsHeldWithoutADownload) {
  ScriptedDevice device;
  device.Accept().Expect("NS_ALL").Send(Response(9998));
  device.Start();
  CreateFormFor(device);
  ClickRead();
  ClickDownload();
  AddEntries({"a.txt         5"});
  ClickDownload();
  EXPECT_TRUE(probe.Calls().empty());
}

// kavos get takes the lock for its run, and lets it go; a list takes none.
TEST_F(StayAwakeTest, KavosGetHoldsItForItsRun) {
  TempDir deviceFolder;
  WriteBytes(deviceFolder.path() / "A.TXT", "hello");
  EmulatorUnderTest emulator(deviceFolder.path());
  std::filesystem::create_directory(dir / "dl");
  WriteSettings(LoopbackSettings(emulator.Port(), "Dir=" + (dir / "dl").string() + "/\r\n"));
  auto kavos = [&](const std::string& command, const std::string& option) {
    ChildProcess child(KAVOS_CONSOLE_EXECUTABLE,
                       {"--settings", (dir / "inici.ini").string(), "--register",
                        (dir / "downloaded.txt").string(), "-q", command, option});
    EXPECT_EQ(child.Wait(), 0) << child.Err();
  };
  kavos("list", "--json");
  EXPECT_TRUE(probe.Calls().empty());
  kavos("get", "--all");
  EXPECT_EQ(ReadBytes(dir / "dl" / "A.TXT"), "hello");
  const std::vector<FakeLogind::Call> calls = probe.Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].what, "idle");
  EXPECT_EQ(calls[0].who, "kavos");
  EXPECT_EQ(calls[0].why, "downloading files from the KAVOS disk");
  EXPECT_EQ(calls[0].mode, "block");
  EXPECT_FALSE(probe.HeldNow());
}
#endif

}  // namespace
}  // namespace kavos::test
