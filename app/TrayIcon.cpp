#include "app/TrayIcon.h"

#include <QCheckBox>
#include <QPointer>

#include "app/MainWindow.h"
#include "app/RunNotices.h"
#include "ui/Dialogs.h"
#include "ui/TrayToolTipText.h"

namespace kavos {

TrayIcon::TrayIcon(TForm1& form, Dialogs& dialogs, LogonStart logonStart, bool areaAvailable)
    : form_(form), dialogs_(dialogs), logonStart_(std::move(logonStart)) {
  // Each action is held, like the window's handlers, while the window waits for the device
  // (app/HeldHandlers.h). What is held names the window, or this icon through a guard: the icon
  // may go first.
  TForm1* window = &form_;
  auto held = [window](std::function<void()> action) {
    return [window, action] { window->Held().RunOrHold(action); };
  };
  const QPointer<TrayIcon> self(this);
  actions_.openWindow = menu_.addAction(QStringLiteral("Otevřít okno"), &form_,
                                        held([window] { window->ComeForward(); }));
  menu_.setDefaultAction(actions_.openWindow);
  actions_.history = menu_.addAction(QStringLiteral("Historie stahování"), &form_,
                                     held([window] { window->ShowHistory(); }));
  menu_.addSeparator();
  actions_.automaticDownload = menu_.addAction(QStringLiteral("Automatické stahování"));
  actions_.automaticDownload->setCheckable(true);
  actions_.automaticDownload->setChecked(form_.CheckBox1->isChecked());
  // Ticking the box runs CheckBox1Click, as a click on it does.
  connect(actions_.automaticDownload, &QAction::triggered, form_.CheckBox1,
          [window, held](bool on) { held([window, on] { window->CheckBox1->setChecked(on); })(); });
  connect(form_.CheckBox1, &QCheckBox::toggled, actions_.automaticDownload, &QAction::setChecked);
  actions_.startAtLogon = menu_.addAction(QStringLiteral("Spouštět po přihlášení"));
  actions_.startAtLogon->setCheckable(true);
  connect(actions_.startAtLogon, &QAction::triggered, this, [self, held](bool on) {
    held([self, on] {
      if (self) self->SwitchLogonStart(on);
    })();
  });
  menu_.addSeparator();
  actions_.quit =
      menu_.addAction(QStringLiteral("Ukončit"), &form_, held([window] { window->Quit(); }));
  // Another program may have changed the entry since: the tick is read whenever it shows.
  connect(&menu_, &QMenu::aboutToShow, this, &TrayIcon::ShowLogonStart);
  ShowLogonStart();

  icon_.setContextMenu(&menu_);
  connect(&icon_, &QSystemTrayIcon::activated, this,
          [window](QSystemTrayIcon::ActivationReason why) {
            if (why == QSystemTrayIcon::Trigger || why == QSystemTrayIcon::DoubleClick) {
              window->Held().RunOrHold([window] { window->ComeForward(); });
            }
          });
  SetState(TrayState::kIdle);
  ShowToolTip();
  if (areaAvailable) icon_.show();
}

void TrayIcon::RunStarted() { SetState(TrayState::kRunning); }

void TrayIcon::RunEnded(const AutomaticRun& run) {
  SetState(run.failed ? TrayState::kFailed : TrayState::kIdle);
  lastRun_ = run;
  ShowToolTip();
}

void TrayIcon::ShowHealth(const CollectorHealth& health) {
  health_ = health;
  ShowToolTip();
}

void TrayIcon::ShowProgress(const QString& text) {
  progress_ = text;
  ShowToolTip();
}

void TrayIcon::ProgressEnded() {
  progress_.reset();
  ShowToolTip();
}

// While files come, how far the download has come; else the collector's health and last run.
void TrayIcon::ShowToolTip() {
  icon_.setToolTip(TrayToolTipText(progress_ ? *progress_ : TrayToolTip(lastRun_, health_)));
}

void TrayIcon::SwitchLogonStart(bool on) {
  try {
    on ? logonStart_.Register() : logonStart_.Unregister();
  } catch (const std::exception& error) {
    dialogs_.ShowError(ErrorReportText(QString::fromUtf8(error.what())));
  }
  ShowLogonStart();
}

void TrayIcon::ShowLogonStart() { actions_.startAtLogon->setChecked(logonStart_.Registered()); }

void TrayIcon::SetState(TrayState state) {
  state_ = state;
  icon_.setIcon(TrayGlyph(state));
}

}  // namespace kavos
