// Preloaded (LD_PRELOAD) into a program whose start-up the benchmark times:
// when the application object is made it prints "app <ns>", and once its
// first window has painted it prints "painted <ns> <resident kB>"; the program
// runs on until the benchmark ends it, so that its picture reaches the screen. Times are of the
// monotonic clock, which the benchmark shares; the resident memory is the process's own (VmRSS) at
// that moment. With KAVOS_FIRST_PAINT_SMAPS=FILE it also copies /proc/self/smaps to FILE then, for
// a profile of where the resident memory lies.
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

long long Now() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The process's resident set in kilobytes, or 0.
long ResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return 0;
}

// Stamps the time once the first window's paint has been drawn and flushed to
// the screen: from an event posted at the highest priority during that paint,
// so that nothing the program itself left to the event loop comes first.
class FirstPaintWatcher : public QObject {
 public:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::Paint && !painted_ && object->isWidgetType() &&
        static_cast<QWidget*>(object)->isWindow()) {
      painted_ = true;
      QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::HighEventPriority);
    }
    return false;
  }

  bool event(QEvent* event) override {
    if (event->type() != QEvent::User) return QObject::event(event);
    const long long painted = Now();
    std::printf("painted %lld %ld\n", painted, ResidentKilobytes());
    if (const char* copy = std::getenv("KAVOS_FIRST_PAINT_SMAPS")) {
      std::ofstream(copy) << std::ifstream("/proc/self/smaps").rdbuf();
    }
    std::fflush(stdout);
    if (std::getenv("KAVOS_FIRST_PAINT_EXIT")) std::exit(0);
    return true;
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
