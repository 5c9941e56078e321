#include "ui/AfterFirstPaint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace kavos {
namespace {

// Watches every event until a window paints, then leaves the work to the event
// loop, behind everything else waiting there (the paint is then on the
// screen), and goes once the work is done.
class FirstPaintWatch : public QObject {
 public:
  // Owned by the application, so a watch whose window never paints (one that starts minimized)
  // goes with it.
  explicit FirstPaintWatch(std::function<void()> work)
      : QObject(QCoreApplication::instance()), work_(std::move(work)) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!painted_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->isWindow()) {
      painted_ = true;
      QCoreApplication::instance()->removeEventFilter(this);
      QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::LowEventPriority);
    }
    return false;
  }

  bool event(QEvent* event) override {
    if (event->type() != QEvent::User) return QObject::event(event);
    work_();
    deleteLater();
    return true;
  }

 private:
  std::function<void()> work_;
  bool painted_ = false;
};

}  // namespace

void AfterFirstPaint(std::function<void()> work) {
  QCoreApplication::instance()->installEventFilter(new FirstPaintWatch(std::move(work)));
}

}  // namespace kavos
