// The window answers its window system all through a wait for a silent device, as the desktop
// asks it: on X11 the window manager's _NET_WM_PING (a window that does not answer is offered
// to be killed), on Windows the hung-window test (a thread that has not read its messages for
// 5 s is greyed out as not responding). Each runs only on its own platform (kavos_tests
// -platform xcb on an X server, scripts/wait_x11.sh; -platform windows under Wine,
// scripts/windows-test.sh) and is skipped elsewhere.
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest/QTest>
#include <atomic>
#include <thread>

#include "support/EventsUntil.h"
#include "support/FormFixture.h"

#if defined(_WIN32)
#include "common/SystemApiWindows.h"
#elif !defined(__APPLE__)
#include <X11/Xlib.h>
#include <poll.h>

#include "support/ChildProcess.h"
#endif

namespace kavos::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

#if !defined(_WIN32) && !defined(__APPLE__)

// Sends the window _NET_WM_PING as a window manager does, one at a time, each after the answer
// to the one before and a pause, from a thread and an X connection of its own, and keeps the
// longest time an answer took.
class WindowPinger {
 public:
  // Sends `count` pings to `window`; after the `clickAt`-th, `click` runs; after the last
  // answer, `done`.
  WindowPinger(unsigned long window, int count, int clickAt, std::function<void()> click,
               std::function<void()> done)
      : window_(window),
        count_(count),
        clickAt_(clickAt),
        click_(std::move(click)),
        done_(std::move(done)) {
    thread_ = std::thread([this] { Run(); });
  }
  ~WindowPinger() { thread_.join(); }

  bool Finished() const { return finished_; }
  int Answered() const { return answered_; }
  std::chrono::milliseconds Longest() const { return longest_; }

 private:
  void Run() {
    Display* display = XOpenDisplay(nullptr);
    if (display != nullptr) {
      const Window root = DefaultRootWindow(display);
      // The answers go to the root window, with either mask.
      XSelectInput(display, root, StructureNotifyMask | SubstructureNotifyMask);
      const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
      const Atom ping = XInternAtom(display, "_NET_WM_PING", False);
      for (long stamp = 1; stamp <= count_; ++stamp) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window_;
        event.xclient.message_type = protocols;
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(ping);
        event.xclient.data.l[1] = stamp;
        event.xclient.data.l[2] = static_cast<long>(window_);
        XSendEvent(display, window_, False, NoEventMask, &event);
        XFlush(display);
        const Clock::time_point sent = Clock::now();
        if (!AwaitAnswer(display, ping, stamp, sent + 3s)) break;
        longest_ =
            std::max(longest_.load(),
                     std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sent));
        ++answered_;
        if (stamp == clickAt_) click_();
        std::this_thread::sleep_for(100ms);
      }
      XCloseDisplay(display);
    }
    done_();
    finished_ = true;
  }

  static bool AwaitAnswer(Display* display, Atom ping, long stamp, Clock::time_point deadline) {
    while (Clock::now() < deadline) {
      while (XPending(display) > 0) {
        XEvent reply;
        XNextEvent(display, &reply);
        if (reply.type == ClientMessage && reply.xclient.data.l[0] == static_cast<long>(ping) &&
            reply.xclient.data.l[1] == stamp) {
          return true;
        }
      }
      pollfd connection{ConnectionNumber(display), POLLIN, 0};
      poll(&connection, 1, 10);
    }
    return false;
  }

  const unsigned long window_;
  const int count_;
  const int clickAt_;
  std::function<void()> click_;
  std::function<void()> done_;
  std::atomic<bool> finished_{false};
  std::atomic<int> answered_{0};
  std::atomic<std::chrono::milliseconds> longest_{0ms};
  std::thread thread_;
};

#endif

class WaitPlatformTest : public FormTest {
 protected:
  // The window, shown, with the program's own time-outs, waiting in real time: these waits are
  // what the window system watches.
  TForm1& ShownWindowFor(uint16_t port, const std::string& more = "") {
    WriteSettings(LoopbackSettings(port, more));
    TForm1& window = CreateForm();
    window.IdTCPClient1.SetClockForTests(SteadyWaitClock());
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    return window;
  }
};

// Runs at the first turn of the window's event loop: in the wait of the operation that the
// test starts next.
void InTheWait(TForm1& window, std::function<void()> whileWaiting) {
  QTimer::singleShot(0, &window, std::move(whileWaiting));
}

#if !defined(_WIN32) && !defined(__APPLE__)

// During a silent answer to the connection test, a silent packet of a download and a connect
// to a full backlog, every ping is answered within 250 ms (each wait lasts 3 s or more); a click
// on the folder button during the first starts nothing until the answer has come.
TEST_F(WaitPlatformTest, AnswersPingsOnX11DuringEachWait) {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "not on X11";

  {  // the connection test's answer
    ScriptedDevice device;
    device.Accept().Expect("TEST").Hold().Send(Response(9998, "ok"));
    device.Start();
    TForm1& window = ShownWindowFor(device.Port());
    window.IdTCPClient1.ReadTimeout = std::chrono::seconds(30);  // released after the pings
    // The folder button: its chooser (the test's) shows when its click has run.
    const QPoint choose = window.SpeedButton5->mapToGlobal(window.SpeedButton5->rect().center());
    const std::string xdotool = QStandardPaths::findExecutable("xdotool").toStdString();
    ASSERT_FALSE(xdotool.empty()) << "scripts/setup.sh tests installs xdotool";
    std::atomic<bool> released = false;
    bool choseAfterTheAnswer = false;
    dialogs.whileChoosing = [&] { choseAfterTheAnswer = released; };
    std::unique_ptr<WindowPinger> pinger;
    InTheWait(window, [&] {
      pinger = std::make_unique<WindowPinger>(
          window.winId(), 30, 10,
          [choose, xdotool] {
            ChildProcess click(xdotool, {"mousemove", "--sync", std::to_string(choose.x()),
                                         std::to_string(choose.y()), "click", "1"});
            click.Wait(10s);
          },
          [&] {
            released = true;
            device.Release();
          });
    });
    ClickTest();
    EXPECT_TRUE(EventsUntil([&] { return pinger && pinger->Finished(); }));
    EXPECT_EQ(pinger->Answered(), 30);
    EXPECT_LT(pinger->Longest(), 250ms);
    EXPECT_TRUE(EventsUntil([&] { return dialogs.chooserStartedAt.size() == 1; }));
    EXPECT_TRUE(choseAfterTheAnswer);
    EXPECT_EQ(device.Received(), "TEST");
    pinger.reset();
  }

  {  // a download's second packet
    ScriptedDevice device;
    device.Accept().Expect("SS_NS").Send(Response(9997)).Expect("a.txt");
    device.Send(Response(1, "one")).Expect("SS1").Hold().Send(Response(2, "two"));
    device.Expect("SS1").Send(Response(9998));
    device.Start();
    std::filesystem::create_directory(dir / "dl");
    TForm1& window = ShownWindowFor(device.Port(), "Dir=" + (dir / "dl").string() + "/\r\n");
    window.IdTCPClient1.ReadTimeout = std::chrono::seconds(30);  // released after the pings
    AddEntries({"a.txt"});
    Mark({0});
    std::unique_ptr<WindowPinger> pinger;
    InTheWait(window, [&] {
      pinger = std::make_unique<WindowPinger>(
          window.winId(), 30, 0, [] {}, [&] { device.Release(); });
    });
    ClickDownload();
    EXPECT_TRUE(EventsUntil([&] { return pinger && pinger->Finished(); }));
    EXPECT_EQ(pinger->Answered(), 30);
    EXPECT_LT(pinger->Longest(), 250ms);
    EXPECT_EQ(ReadBytes(dir / "dl" / "a.txt"), "onetwo");
    pinger.reset();
  }

  {  // a connect that the device's full backlog lets time out
    FullBacklogListener listener;
    TForm1& window = ShownWindowFor(listener.Port());
    std::unique_ptr<WindowPinger> pinger;
    InTheWait(window, [&] {
      pinger = std::make_unique<WindowPinger>(
          window.winId(), 15, 0, [] {}, [] {});
    });
    ClickTest();
    EXPECT_EQ(window.StatusText(), "Connection Error_4");
    EXPECT_TRUE(EventsUntil([&] { return pinger && pinger->Finished(); }));
    EXPECT_EQ(pinger->Answered(), 15);
    EXPECT_LT(pinger->Longest(), 250ms);
    pinger.reset();
  }
}

#endif

#if defined(_WIN32)

// Windows (and Wine, behind the same call) calls a window hung when its thread has not read its
// messages for 5 s; a silent answer of 6 s never makes it so.
TEST_F(WaitPlatformTest, NeverHungOnWindowsDuringASilentWait) {
  if (QGuiApplication::platformName() != QLatin1String("windows")) {
    GTEST_SKIP() << "not on Windows' own window system";
  }
  ScriptedDevice device;
  device.Accept().Expect("TEST").Hold().Send(Response(9998, "ok"));
  device.Start();
  TForm1& window = ShownWindowFor(device.Port());
  window.IdTCPClient1.ReadTimeout = 10s;
  const HWND handle = reinterpret_cast<HWND>(window.winId());
  std::atomic<bool> hung = false;
  std::atomic<int> looks = 0;
  // Looks from a thread of its own, from just before the press until the device speaks again.
  std::thread watcher([&] {
    for (const Clock::time_point end = Clock::now() + 6500ms; Clock::now() < end;) {
      if (IsHungAppWindow(handle)) hung = true;
      ++looks;
      std::this_thread::sleep_for(100ms);
    }
    device.Release();
  });
  ClickTest();
  watcher.join();
  EXPECT_GT(looks, 30);
  EXPECT_FALSE(hung);
  EXPECT_EQ(window.StatusText(), "ok");
}

#endif

}  // namespace
}  // namespace kavos::test
