#include "ui/FramePacer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace kavos {
namespace {

// A screen that reports no refresh rate, or an implausible one, is taken as 60 Hz.
constexpr qreal kUsualRefreshRate = 60;
constexpr qreal kLowestRefreshRate = 24;
constexpr qreal kHighestRefreshRate = 500;
// Repaints take at most one part in this many of the time...
constexpr int kTimePerRepaintTime = 200;
// ...unless that would keep the window from showing a change for longer than this.
constexpr std::chrono::milliseconds kLongestInterval(100);

}  // namespace

FramePacer::FramePacer(QWidget* window) : QObject(window), window_(window) {
  heldBack_.setSingleShot(true);
  heldBack_.setTimerType(Qt::PreciseTimer);
  connect(&heldBack_, &QTimer::timeout, this, &FramePacer::Repaint);
  window_->installEventFilter(this);
}

std::chrono::nanoseconds FramePacer::FrameInterval() const {
  const QScreen* screen = window_->screen();
  qreal rate = screen != nullptr ? screen->refreshRate() : 0;
  if (!(rate >= kLowestRefreshRate && rate <= kHighestRefreshRate)) rate = kUsualRefreshRate;
  return std::chrono::nanoseconds(static_cast<long long>(1e9 / rate));
}

std::chrono::nanoseconds FramePacer::RepaintInterval() const {
  return std::max(FrameInterval(), std::min<std::chrono::nanoseconds>(
                                       repaintCost_ * kTimePerRepaintTime, kLongestInterval));
}

// Qt asks a window to repaint with an UpdateRequest event. One that comes
// before the interval since the previous repaint has passed is held back; Qt
// asks no more while one is outstanding, and the changes it gathers meanwhile
// go into the repaint that the timer lets through when the interval ends.
bool FramePacer::eventFilter(QObject* watched, QEvent* event) {
  if (watched != window_ || event->type() != QEvent::UpdateRequest || repainting_) return false;
  if (heldBack_.isActive()) return true;
  const std::chrono::nanoseconds interval = RepaintInterval();
  const std::chrono::nanoseconds elapsed(sinceRepaint_.isValid() ? sinceRepaint_.nsecsElapsed()
                                                                 : interval.count());
  if (elapsed < interval) {
    heldBack_.start(std::chrono::ceil<std::chrono::milliseconds>(interval - elapsed));
  } else {
    Repaint();
  }
  return true;
}

// Repaints now, timing the repaint.
void FramePacer::Repaint() {
  QElapsedTimer took;
  took.start();
  repainting_ = true;
  QEvent request(QEvent::UpdateRequest);
  QCoreApplication::sendEvent(window_, &request);
  repainting_ = false;
  repaintCost_ = (3 * repaintCost_ + std::chrono::nanoseconds(took.nsecsElapsed())) / 4;
  sinceRepaint_.start();
}

}  // namespace kavos
