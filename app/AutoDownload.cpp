// Automatic download: every N minutes read the list, mark the files not yet
// downloaded and download them.
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

#include "app/Unit1.h"
#include "operations/Countdown.h"
#include "ui/FieldBytes.h"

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
  // Run exactly as presses of the two buttons. An error that leaves the read
  // (its connection target could not be applied) ends the tick's work here.
  SpeedButton1Click();
  SpeedButton2Click();
}

}  // namespace kavos
