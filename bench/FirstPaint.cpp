// Preloaded (LD_PRELOAD) into a program whose start-up the benchmark times:
// when the application object is made it prints "app <ns>", and once its
// first window has painted it prints "painted <ns>" and ends the program at
// once. Times are of the monotonic clock, which the benchmark shares.
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

long long Now() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

class FirstPaintWatcher : public QObject {
 public:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::Paint && !painted_ && object->isWidgetType() &&
        static_cast<QWidget*>(object)->isWindow()) {
      painted_ = true;
      // After this paint has been drawn and flushed to the screen.
      QTimer::singleShot(0, [] {
        std::printf("painted %lld\n", Now());
        std::fflush(stdout);
        std::_Exit(0);
      });
    }
    return false;
  }

 private:
  bool painted_ = false;
};

void WatchFirstPaint() {
  std::printf("app %lld\n", Now());
  std::fflush(stdout);
  QCoreApplication::instance()->installEventFilter(new FirstPaintWatcher);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(WatchFirstPaint)
