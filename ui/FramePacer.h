// Lets a window repaint at most once per display frame. Qt repaints a window
// (paints its changed widgets and sends the result to the display server) at
// the first event processing after any change: during a transfer that is after
// every response, hundreds of times a second, each repaint a round trip to the
// display server. Widgets still take their changes at once (a label's text(),
// a list's entries, what a screen reader reads); only the repaint waits, until
// a frame has passed since the previous one, and it always comes.
//
// Where a repaint costs much (a slow machine, a remote display), a frame is
// too short: repainting would take a large share of the time the transfer
// needs. The pacer then stretches the interval, so repaints take at most half
// a percent of the time, but never waits longer than a tenth of a second.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <chrono>

class QWidget;

namespace kavos {

class FramePacer : public QObject {
  Q_OBJECT

 public:
  // Paces `window`'s repaints for as long as the window lives.
  explicit FramePacer(QWidget* window);

  // One frame of the window's screen.
  std::chrono::nanoseconds FrameInterval() const;
  // The shortest time from one repaint to the next, as things stand: a frame,
  // or longer while a repaint costs more than half a percent of a frame.
  std::chrono::nanoseconds RepaintInterval() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Repaint();

  QWidget* window_;
  QElapsedTimer sinceRepaint_;               // invalid before the first repaint
  std::chrono::nanoseconds repaintCost_{0};  // a running average of what repaints take
  bool repainting_ = false;
  QTimer heldBack_;  // runs while a repaint waits for its time
};

}  // namespace kavos
