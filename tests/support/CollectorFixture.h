// The window with its life in the background, as it collects for days: its notification area
// and notifications (recorded, never shown), automatic runs ticked by hand, and a clock of the
// test's own, so a day passes without waiting for it. Against the emulator on 127.0.0.1.
#pragma once

#include <chrono>
#include <memory>
#include <vector>

#include "app/Background.h"
#include "support/EmulatorUnderTest.h"
#include "support/FormFixture.h"
#include "support/RecordingNotifier.h"
#include "support/ShownToolTip.h"

namespace kavos::test {

class CollectorTest : public FormTest {
 protected:
  using Clock = std::chrono::system_clock;

  CollectorTest() { std::filesystem::create_directories(deviceFolder_ / ""); }

  // The window, ticked on at a one-minute interval, storing into dl/, over this test's clock,
  // with its background: `port` 0 for the emulator's.
  TForm1& StartWindow(const std::string& more = "", uint16_t port = 0) {
    std::filesystem::create_directories(downloads());
    WriteSettings(
        LoopbackSettings(port == 0 ? emulator_->Port() : port,
                         "asm=1\r\nas=on\r\nDir=" + (downloads() / "").string() + "\r\n" + more));
    TForm1& window = CreateForm();
    window.SetClockForTests([this] { return now; });
    window.SetFolderOpenerForTests([this](const QString& folder) { opened.append(folder); });
    background =
        std::make_unique<Background>(window, dialogs,
                                     BackgroundSetup{[] { return true; }, dir / "client_wifi_kavos",
                                                     std::make_unique<RecordingNotifier>(notices)});
    return window;
  }
  // The program ends, and starts again on the same records.
  TForm1& Restart() {
    background.reset();
    form.reset();
    TForm1& window = CreateForm();
    window.SetClockForTests([this] { return now; });
    background =
        std::make_unique<Background>(window, dialogs,
                                     BackgroundSetup{[] { return true; }, dir / "client_wifi_kavos",
                                                     std::make_unique<RecordingNotifier>(notices)});
    return window;
  }

  // One automatic run at `at`: the titles of the notices it gave.
  QStringList RunAt(Clock::time_point at) {
    now = at;
    notices.clear();
    emit form->Timer1.Tick();
    QStringList titles;
    for (const Notice& notice : notices) titles.append(notice.title);
    return titles;
  }

  std::filesystem::path downloads() const { return dir / "dl"; }
  void PutOnDevice(const std::string& name, const std::string& bytes) const {
    WriteBytes(deviceFolder_ / name, bytes);
  }
  // The notification area's tooltip, as the area shows it.
  QString ToolTip() { return ShownToolTip(background->TrayForTests().Icon().toolTip()); }

  TempDir deviceDir_;
  std::filesystem::path deviceFolder_ = deviceDir_.path();
  std::unique_ptr<EmulatorUnderTest> emulator_ = std::make_unique<EmulatorUnderTest>(deviceFolder_);
  Clock::time_point now = Clock::from_time_t(1'714'557'600);  // 2024-05-01 10:00 UTC
  std::vector<Notice> notices;
  QStringList opened;
  std::unique_ptr<Background> background;
};

}  // namespace kavos::test
