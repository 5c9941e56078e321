/*
 * Passes a repeating QTimer's timeout on as Tick and reads the on/off state from the timer itself,
 * so no separate flag can disagree.
 */
#include "ui/SwitchTimer.h"

namespace kavos {

SwitchTimer::SwitchTimer(std::chrono::milliseconds interval, QObject* parent) : QObject(parent) {
  timer_.setInterval(interval);
  connect(&timer_, &QTimer::timeout, this, &SwitchTimer::Tick);
}

void SwitchTimer::SetEnabled(bool on) {
  if (on == timer_.isActive()) return;
  if (on) {
    timer_.start();
    ++periodStarts_;
  } else {
    timer_.stop();
  }
}

}  // namespace kavos
