// Notifications through the desktop's notification service, on a private session bus of the
// test's own (dbus-daemon) with a small notification server that records every call and
// answers as a desktop's does.
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QVariantMap>

#include "support/EventsUntil.h"
#include "support/PrivateSessionBus.h"
#include "ui/DesktopNotifierDbus.h"

namespace kavos::test {

// Q_CLASSINFO sets the interface name under which QtDBus exports the slots; without it the name
// would be derived from the class, and calls addressed to org.freedesktop.Notifications would not
// match.
class FakeNotificationServer : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

 public:
  struct Call {
    QString summary;
    QString body;
    QStringList actions;
  };
  QList<Call> calls;
  // Without "body-markup" here, bodies are expected unescaped; a test that wants escaping appends
  // it.
  QStringList capabilities{"body", "actions"};

 public slots:
  QStringList GetCapabilities() { return capabilities; }
  // The parameter types and their order form the D-Bus signature, so unused ones must stay. The id
  // returned is the number of calls so far: 1 for the first notice.
  uint Notify(const QString& /*app*/, uint /*replaces*/, const QString& /*icon*/,
              const QString& summary, const QString& body, const QStringList& actions,
              const QVariantMap& /*hints*/, int /*timeout*/) {
    calls.append({summary, body, actions});
    return static_cast<uint>(calls.size());
  }
};

namespace {

class DesktopNotifierTest : public testing::Test {
 protected:
  // The object is registered before the service name, so whoever finds the name also finds the
  // object behind it; the notifier comes last, when the server can already answer.
  void SetUp() override {
    if (!PrivateSessionBus::DaemonInstalled()) {
      GTEST_SKIP() << "no dbus-daemon (package dbus-daemon)";
    }
    std::string error;
    ASSERT_TRUE(bus.Start(error)) << error;
    serverBus = std::make_unique<QDBusConnection>(bus.Connect("server"));
    ASSERT_TRUE(serverBus->isConnected());
    ASSERT_TRUE(serverBus->registerObject("/org/freedesktop/Notifications", &server,
                                          QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(serverBus->registerService("org.freedesktop.Notifications"));
    notifier = std::make_unique<DesktopNotifier>(
        bus.Connect("client"), [this](const QString& folder) { opened.append(folder); });
  }
  // Runs after a skip too, when both pointers are still null. The notifier goes first because its
  // callback appends to `opened`, which as the last member would otherwise be destroyed before it.
  void TearDown() override {
    notifier.reset();
    serverBus.reset();
  }

  PrivateSessionBus bus;
  FakeNotificationServer server;
  std::unique_ptr<QDBusConnection> serverBus;
  std::unique_ptr<DesktopNotifier> notifier;
  QStringList opened;
};

TEST_F(DesktopNotifierTest, NoticeArrivesAsPlainTextAndItsClickOpensTheFolder) {
  notifier->Show({"Staženy nové soubory: 1", "<b>a&b.txt</b>", "/home/u/dl/", false});
  ASSERT_TRUE(EventsUntil([&] { return server.calls.size() == 1; }));
  EXPECT_EQ(server.calls[0].summary, "Staženy nové soubory: 1");
  EXPECT_EQ(server.calls[0].body, "<b>a&b.txt</b>");  // this service shows bodies as they come
  EXPECT_EQ(server.calls[0].actions, QStringList({"default", "Otevřít složku"}));

  // Plays the user's click: id 1 is what Notify returned for the only notice, and "default" is the
  // key paired with the label in its actions.
  QDBusMessage click = QDBusMessage::createSignal("/org/freedesktop/Notifications",
                                                  "org.freedesktop.Notifications", "ActionInvoked");
  click << uint(1) << QString("default");
  serverBus->send(click);
  ASSERT_TRUE(EventsUntil([&] { return !opened.isEmpty(); }));
  EXPECT_EQ(opened, QStringList({"/home/u/dl/"}));
}

TEST_F(DesktopNotifierTest, ServiceThatReadsMarkupGetsTheBodyEscaped) {
  // Added before the second notifier is built, so that one can't see the old list.
  server.capabilities.append("body-markup");
  notifier = std::make_unique<DesktopNotifier>(bus.Connect("client2"), [](const QString&) {});
  notifier->Show(
      {"Automatické stahování selhalo", "<i>x</i> & y\nZařízení: 127.0.0.1:8080", QString(), true});
  ASSERT_TRUE(EventsUntil([&] { return server.calls.size() == 1; }));
  EXPECT_EQ(server.calls[0].body, "&lt;i&gt;x&lt;/i&gt; &amp; y\nZařízení: 127.0.0.1:8080");
  EXPECT_TRUE(server.calls[0].actions.isEmpty());  // nothing to open
}

}  // namespace
}  // namespace kavos::test

#include "test_desktop_notifier.moc"
