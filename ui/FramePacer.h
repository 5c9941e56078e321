// Lets a window repaint at most once per display frame. Qt repaints a window
// (paints its changed widgets and sends the result to the display server) at
// the first event processing after any change: during a transfer that is after
// every response, hundreds of times a second, each repaint a round trip to the
// display server. Widgets still take their changes at once (a label's text(),
// a list's entries, what a screen reader reads); only the repaint waits, until
// a frame has passed since the previous one, and it always comes.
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

  // The shortest time between two repaints: one frame of the window's screen.
  std::chrono::nanoseconds FrameInterval() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void RepaintHeldBack();

  QWidget* window_;
  QElapsedTimer sinceRepaint_;  // invalid before the first repaint
  QTimer heldBack_;             // runs while a repaint waits for its frame
};

}  // namespace kavos
