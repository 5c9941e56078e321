// The window while it waits for the device: its event loop turns meanwhile (so it repaints and
// answers its desktop), yet a handler started then (a click, a close request) runs only at the
// next point, as it always has. The X11 and Windows halves of this (the window system's ping,
// Windows' hung-window test) are in test_wait_platform.cpp. The waits are real: the event loop's
// turns come every kWaitTurn of real time.
#include <QTimer>

#include "support/FormFixture.h"

namespace kavos::test {
namespace {

using namespace std::chrono_literals;

TEST_F(FormTest, HandlersStartedDuringASilentReadRunAtTheAnswer) {
  ScriptedDevice device;
  device.Accept().Expect("TEST").Hold().Send(Response(9998, "ok"));
  device.Start();
  TForm1& window = CreateFormFor(device);
  window.IdTCPClient1.SetClockForTests(SteadyWaitClock());
  window.IdTCPClient1.ReadTimeout = 10s;  // released long before
  window.show();
  bool closed = false;
  QObject::connect(&window, &TForm1::Closed, [&] { closed = true; });
  window.StatusBar1->SetText("before");

  // Posted now, so it runs at the first turn of the event loop: inside the wait.
  bool ranInWait = false;
  QString statusInWait;
  bool connectedInWait = false;
  bool closedInWait = true;
  QTimer::singleShot(0, &window, [&] {
    ranInWait = true;
    ClickRead();     // another button
    window.close();  // the window's close box
    statusInWait = window.StatusText();
    connectedInWait = window.IdTCPClient1.Connected();
    closedInWait = closed;
    device.Release();
  });
  ClickTest();

  EXPECT_TRUE(ranInWait);
  EXPECT_EQ(statusInWait, "before");  // the read had not started
  EXPECT_TRUE(connectedInWait);
  EXPECT_FALSE(closedInWait);
  // At the answer's point the read ran and failed on the open connection, closing it, as at any
  // point, and the close followed it; the test then showed its answer.
  EXPECT_EQ(device.Received(), "TEST");
  EXPECT_EQ(window.StatusText(), "ok");
  EXPECT_TRUE(closed);
  EXPECT_FALSE(window.IdTCPClient1.Connected());
}

// A wait that ends without an answer has no point of its own: what it held runs at the
// operation's end, after its failure is shown.
TEST_F(FormTest, HandlersHeldByAFailedConnectRunAtTheOperationsEnd) {
  FullBacklogListener listener;
  WriteSettings(LoopbackSettings(listener.Port()));
  TForm1& window = CreateForm();
  window.IdTCPClient1.SetClockForTests(SteadyWaitClock());
  window.DeviceEngineForTests().SetConnectTimeoutForTests(300ms);
  QString statusWhenChoosing;
  dialogs.whileChoosing = [&] { statusWhenChoosing = window.StatusText(); };
  bool choosingInWait = true;
  QTimer::singleShot(0, &window, [&] {
    ClickChooseFolder();
    choosingInWait = !dialogs.chooserStartedAt.isEmpty();
  });
  ClickTest();
  EXPECT_FALSE(choosingInWait);
  EXPECT_EQ(dialogs.chooserStartedAt.size(), 1);
  EXPECT_EQ(statusWhenChoosing, "Connection Error_4");  // the test had failed
}

}  // namespace
}  // namespace kavos::test
