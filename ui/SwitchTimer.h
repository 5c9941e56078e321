// A timer whose switch acts only on a change of state: switching it on while
// it runs changes nothing, and switching it on while it is off starts a fresh
// period. (QTimer::start() would restart a running period.)
#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>

namespace kavos {

class SwitchTimer : public QObject {
  Q_OBJECT

 public:
  explicit SwitchTimer(std::chrono::milliseconds interval, QObject* parent = nullptr);

  void SetEnabled(bool on);
  // For tests alone: whether the timer runs.
  bool EnabledForTests() const { return timer_.isActive(); }

  // For tests alone: how many fresh periods have been started so far, to tell a
  // restart from a switch that changed nothing.
  int PeriodStartsForTests() const { return periodStarts_; }

 signals:
  void Tick();

 private:
  QTimer timer_;
  int periodStarts_ = 0;
};

}  // namespace kavos
