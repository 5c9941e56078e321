#include "app/Background.h"

#include "app/MainWindow.h"
#include "records/Settings.h"

namespace kavos {

Background::Background(TForm1& form, Dialogs& dialogs, BackgroundSetup setup)
    : form_(form),
      areaAvailable_(setup.areaAvailable),
      tray_(form, dialogs, LogonStart(setup.executable), setup.areaAvailable),
      notifier_(std::move(setup.notifier)),
      notify_(form.State.Settings().Read(kKeyNotify, "on") != "off") {
  form.SetHidesInBackground(areaAvailable_ && form.State.Settings().Read(kKeyTray, "off") == "on");
  connect(&form, &TForm1::AutomaticRunStarted, &tray_, &TrayIcon::RunStarted);
  connect(&form, &TForm1::AutomaticRunEnded, this,
          [this](const AutomaticRun& run) { AutomaticRunEnded(run); });
}

void Background::ShowWindow(bool minimized) {
  if (!minimized) {
    form_.show();
  } else if (!areaAvailable_) {
    form_.showMinimized();
  }  // else it stays hidden until the icon or its menu brings it
}

void Background::AutomaticRunEnded(const AutomaticRun& run) {
  tray_.RunEnded(run);
  const std::vector<Notice> notices = notices_.After(run);
  if (!notify_ || notices.empty()) return;
  // Made at the first notice, so a start never waits for the desktop's session bus.
  if (!notifier_) notifier_ = MakeNotifier(&tray_.Icon());
  for (const Notice& notice : notices) notifier_->Show(notice);
}

}  // namespace kavos
