// The busy cursor shows exactly while an operation holds a connection.
#include <QGuiApplication>
#include <QTimer>

#include "support/FormFixture.h"

namespace kavos::test {
namespace {

using namespace std::chrono_literals;

bool BusyCursorShown() {
  const QCursor* cursor = QGuiApplication::overrideCursor();
  return cursor != nullptr && cursor->shape() == Qt::WaitCursor;
}

class BusyCursorTest : public FormTest {
 protected:
  // Runs the connection test and tells whether the busy cursor showed at the
  // event processing inside it.
  bool BusyDuringTest(ScriptedDevice& device) {
    device.Start();
    CreateFormFor(device);
    bool busy = false;
    QTimer::singleShot(0, [&busy] { busy = BusyCursorShown(); });
    ClickTest();
    return busy;
  }
};

TEST_F(BusyCursorTest, ShownWhileTheConnectionIsHeldAndRestoredAfter) {
  ScriptedDevice device;
  device.Accept().Expect("TEST").Send(Response(9997, "ok"));
  EXPECT_TRUE(BusyDuringTest(device));
  EXPECT_EQ(form->StatusText(), "ok");
  EXPECT_FALSE(BusyCursorShown());
}

// A receive that fails closes the connection itself; the cursor follows it.
TEST_F(BusyCursorTest, RestoredWhenTheDeviceFallsSilent) {
  ScriptedDevice device;
  device.Accept().Expect("TEST");  // and then nothing
  BusyDuringTest(device);
  EXPECT_EQ(form->StatusText(), "Connection Error_5");
  EXPECT_FALSE(BusyCursorShown());
}

TEST_F(BusyCursorTest, NeverShownWhenTheConnectIsRefused) {
  WriteSettings(LoopbackSettings(UnusedLoopbackPort()));
  TForm1& window = CreateForm();
  ClickTest();
  EXPECT_EQ(window.StatusText(), "Connection Error_4");
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace kavos::test
