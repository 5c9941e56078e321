#include "app/Background.h"

#include <QPointer>

#include "app/MainWindow.h"
#include "records/Settings.h"
#include "ui/AfterFirstPaint.h"

namespace kavos {

Background::Background(TForm1& form, Dialogs& dialogs, BackgroundSetup setup)
    : form_(form),
      dialogs_(dialogs),
      askArea_(std::move(setup.areaAvailable)),
      executable_(std::move(setup.executable)),
      notifier_(std::move(setup.notifier)),
      taskbar_(std::move(setup.taskbar)),
      healthNotices_(form.QuietHours(),
                     std::chrono::time_point_cast<std::chrono::seconds>(form.Now())),
      notify_(form.State.Settings().Read(kNotifyKey)) {
  const bool trayOn = form.State.Settings().Read(kTrayKey);
  form.SetHidesInBackground([this, trayOn] { return trayOn && AreaAvailable(); });
  connect(&form, &TForm1::AutomaticRunStarted, this, [this] {
    automaticRun_ = true;
    Taskbar().Clear();  // a failure shown stands until the next run
    Tray().RunStarted();
  });
  connect(&form, &TForm1::AutomaticRunEnded, this,
          [this](const AutomaticRun& run) { AutomaticRunEnded(run); });
  FollowDownloads();
}

// The taskbar entry shows the share done while files come and a failed run's error state until
// the next run; the icon's tooltip says which file comes and how far the download has come.
void Background::FollowDownloads() {
  const DownloadProgressReport& report = form_.DownloadProgressReported();
  connect(&report, &DownloadProgressReport::DownloadStarted, this, [this] { Taskbar().Clear(); });
  connect(&report, &DownloadProgressReport::DownloadProgressed, this,
          [this](const DownloadProgress& progress) {
            Taskbar().Show(progress.Share());
            Tray().ShowProgress(DownloadProgressText(progress));
          });
  connect(&report, &DownloadProgressReport::DownloadEnded, this, [this](bool failed) {
    failed ? Taskbar().Failed(automaticRun_) : Taskbar().Clear();
    Tray().ProgressEnded();
  });
}

TaskbarProgress& Background::Taskbar() {
  if (!taskbar_) taskbar_ = MakeTaskbarProgress(&form_);
  return *taskbar_;
}

Background::~Background() { form_.SetHidesInBackground(nullptr); }

TrayIcon& Background::Tray() {
  if (!tray_) {
    tray_ = std::make_unique<TrayIcon>(form_, dialogs_, LogonStart(executable_), AreaAvailable());
    tray_->ShowHealth(Health());
  }
  return *tray_;
}

bool Background::AreaAvailable() {
  if (!areaAvailable_) areaAvailable_ = askArea_ && askArea_();
  return *areaAvailable_;
}

void Background::ShowWindow(bool minimized) {
  if (minimized && AreaAvailable()) {
    Tray();  // the window stays hidden until the icon or its menu brings it
    return;
  }
  // The icon, its menu and its pictures are not part of the window's first picture.
  const QPointer<Background> self(this);
  AfterFirstPaint([self] {
    if (self) self->Tray();
  });
  minimized ? form_.showMinimized() : form_.show();
}

void Background::AutomaticRunEnded(const AutomaticRun& run) {
  RecordRun(run);
  automaticRun_ = false;
  if (run.failed) Taskbar().Failed(true);
  Tray().RunEnded(run);
  Tray().ShowHealth(Health());
  std::vector<Notice> notices = notices_.After(run);
  for (Notice& notice : healthNotices_.After(run, Health())) notices.push_back(std::move(notice));
  if (!notify_ || notices.empty()) return;
  // Made at the first notice, so a start never waits for the desktop's session bus.
  if (!notifier_) notifier_ = MakeNotifier(&Tray().Icon());
  for (const Notice& notice : notices) notifier_->Show(notice);
}

}  // namespace kavos

namespace kavos {

void Background::RecordRun(const AutomaticRun& run) {
  const bool wasFailing = Health().failingSince.has_value();
  HistoryPlace where = form_.HistoryWhere();
  where.by = HistoryBy::kAutomatic;
  if (run.failed) {
    const QString cause = run.cause.isEmpty() ? run.statusText : run.statusText + ": " + run.cause;
    form_.History().RunFailed(where, cause.toStdString());
  } else if (wasFailing) {
    form_.History().RunRecovered(where);
  }
  form_.SayHistoryProblem();
  health_ = AfterRun(Health(), run, HealthInHistory());
}

const CollectorHealth& Background::Health() {
  if (!health_) health_ = HealthInHistory();
  return *health_;
}

// A history that cannot be read tells nothing: the health then comes from the runs alone.
CollectorHealth Background::HealthInHistory() const {
  try {
    return HealthFrom(form_.History().History().Read());
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace kavos
