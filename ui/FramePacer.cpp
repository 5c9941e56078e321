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

}  // namespace

FramePacer::FramePacer(QWidget* window) : QObject(window), window_(window) {
  heldBack_.setSingleShot(true);
  heldBack_.setTimerType(Qt::PreciseTimer);
  connect(&heldBack_, &QTimer::timeout, this, &FramePacer::RepaintHeldBack);
  window_->installEventFilter(this);
}

std::chrono::nanoseconds FramePacer::FrameInterval() const {
  const QScreen* screen = window_->screen();
  qreal rate = screen != nullptr ? screen->refreshRate() : 0;
  if (!(rate >= kLowestRefreshRate && rate <= kHighestRefreshRate)) rate = kUsualRefreshRate;
  return std::chrono::nanoseconds(static_cast<long long>(1e9 / rate));
}

// Qt asks a window to repaint with an UpdateRequest event. One that comes
// within a frame of the previous repaint is held back; Qt asks no more while
// one is outstanding, and the changes it gathers meanwhile go into the repaint
// that the timer lets through at the frame's end.
bool FramePacer::eventFilter(QObject* watched, QEvent* event) {
  if (watched != window_ || event->type() != QEvent::UpdateRequest) return false;
  if (heldBack_.isActive()) return true;
  const std::chrono::nanoseconds interval = FrameInterval();
  const std::chrono::nanoseconds elapsed(sinceRepaint_.isValid() ? sinceRepaint_.nsecsElapsed() : interval.count());
  if (elapsed < interval) {
    heldBack_.start(std::chrono::ceil<std::chrono::milliseconds>(interval - elapsed));
    return true;
  }
  sinceRepaint_.start();
  return false;
}

void FramePacer::RepaintHeldBack() {
  QEvent request(QEvent::UpdateRequest);
  QCoreApplication::sendEvent(window_, &request);
}

}  // namespace kavos
