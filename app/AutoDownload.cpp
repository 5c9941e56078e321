// Automatic download: every N minutes read the list, mark the files not yet
// downloaded and download them.
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

#include "app/MainWindow.h"
#include "app/WindowHost.h"
#include "operations/Countdown.h"
#include "ui/FieldBytes.h"
#include "ui/Text.h"

namespace kavos {
namespace {

constexpr int kPanel2Height = 25;
constexpr int kPanel2HeightWithInterval = 47;

}  // namespace

uint16_t TForm1::IntervalValue() const { return IntervalFromText(FieldBytes(Edit3)); }

void TForm1::CheckBox1Click() {
  bool on = CheckBox1->isChecked();
  Panel2->resize(Panel2->width(), on ? kPanel2HeightWithInterval : kPanel2Height);
  Label5->setVisible(on);
  Edit3->setVisible(on);
  Label7->setVisible(on);
  Timer1.SetEnabled(on);
  if (on) State.MinutesLeft = IntervalValue();
}

// The countdown starts again from the new value at the next tick; the running
// tick period is left alone.
void TForm1::Edit3Change() { State.MinutesLeft = IntervalValue(); }

void TForm1::Timer1Timer() {
  if (!CountDownOneTick(State.MinutesLeft)) return;
  Timer1.SetEnabled(false);
  State.MinutesLeft = IntervalValue();
  // Run as presses of the two buttons, but that a file which fails for a reason of its own is
  // set aside rather than ending the run: nobody watches, and the next run would stop at the
  // same file again. An error that leaves the read (the device's address could not be
  // applied) ends the tick's work here.
  host_->StartCollectingStoredFiles();
  emit AutomaticRunStarted();
  AutomaticRun run;
  try {
    const Outcome read = ReadDisk();
    const Outcome download = DownloadMarkedFiles(FileFaults::kSetAside);
    run.failed = !read.ok() || !download.ok() || !download.setAside.empty();
    run.statusText = StatusText();
    run.cause = StatusBar1->Cause();
  } catch (const std::exception& error) {
    run.failed = true;
    run.statusText = QString::fromUtf8(error.what());
    EndAutomaticRun(std::move(run));
    throw;
  }
  EndAutomaticRun(std::move(run));
}

void TForm1::EndAutomaticRun(AutomaticRun run) {
  run.endedAt = QDateTime::fromSecsSinceEpoch(
      std::chrono::duration_cast<std::chrono::seconds>(Now().time_since_epoch()).count());
  for (const std::filesystem::path& file : host_->TakeStoredFiles()) {
    run.storedFiles.append(FromPath(file.filename()));
  }
  run.downloadFolder = DownloadFolderText();
  run.device = DeviceAddress();
  emit AutomaticRunEnded(run);
}

}  // namespace kavos
