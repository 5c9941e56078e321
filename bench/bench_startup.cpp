// Start-up: from the start of the process to its window on the screen, for the
// real client (from a folder of its own, settings with ip=127.0.0.1; it
// connects nowhere at start) and for a bare Qt window of the same size and
// title (copied beside it), alternately, 61 times each, each pair in turn
// starting with the other, on a private X server (Xvfb, no TCP),
// each with a runtime folder in memory as a desktop session has.
// "Viewable" is what the person at the screen sees: the window mapped and its
// first picture drawn into it, as the X server reports them to this process
// (ScreenWatch.h). Prints the medians and how each splits into the time until
// the application object exists and until the program's own first paint, and
// the ratio: the median of the ratios of each pair of starts made one after the
// other, which a machine that gets slower or quicker during the run leaves as
// it is. Then the resident memory of each once its window has painted, and the
// difference.
//
// Usage: kavos_startup_bench CLIENT MINIMAL_WINDOW FIRST_PAINT_LIBRARY
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <vector>

#include "ScreenWatch.h"
#include "XServer.h"

namespace {

using kavos::bench::ScreenWatch;

constexpr int kRuns = 61;

long long Now() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

struct StartUp {
  double total = 0;     // ms from starting the process to its window on the screen
  double untilApp = 0;  // ms of it until the application object existed
  double painted = 0;   // ms until the program had painted its window
  long residentKb = 0;  // resident memory once painted
};

bool Measure(const QString& program, const QProcessEnvironment& environment, ScreenWatch& screen,
             StartUp& result) {
  QProcess process;
  process.setProcessEnvironment(environment);
  process.setProcessChannelMode(QProcess::SeparateChannels);
  process.setStandardErrorFile(QProcess::nullDevice());
  screen.Reset();
  const long long start = Now();
  process.start(program, {});
  long long app = 0, painted = 0;
  long resident = 0;
  QByteArray output;
  const long long giveUp = start + 10'000'000'000LL;
  while ((painted == 0 || !screen.Viewable()) && Now() < giveUp &&
         process.state() != QProcess::NotRunning) {
    screen.Poll(1);
    if (process.waitForReadyRead(0)) output += process.readAllStandardOutput();
    if (painted == 0 && output.endsWith('\n')) {
      std::sscanf(output.constData(), "app %lld\npainted %lld %ld", &app, &painted, &resident);
    }
  }
  process.kill();
  process.waitForFinished(2000);
  const std::optional<long long> viewable = screen.Viewable();
  if (painted == 0 || app == 0 || !viewable) return false;
  result = {(*viewable - start) / 1e6, (app - start) / 1e6, (painted - start) / 1e6, resident};
  return true;
}

StartUp Median(std::vector<StartUp> runs) {
  auto middle = runs.begin() + runs.size() / 2;
  std::nth_element(runs.begin(), middle, runs.end(),
                   [](const StartUp& a, const StartUp& b) { return a.total < b.total; });
  return *middle;
}

long MedianResident(std::vector<StartUp> runs) {
  auto middle = runs.begin() + runs.size() / 2;
  std::nth_element(runs.begin(), middle, runs.end(),
                   [](const StartUp& a, const StartUp& b) { return a.residentKb < b.residentKb; });
  return middle->residentKb;
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication application(argc, argv);
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s CLIENT MINIMAL_WINDOW FIRST_PAINT_LIBRARY\n", argv[0]);
    return 2;
  }
  std::optional<kavos::bench::XServer> server(std::in_place);
  const QString display = server->Display();
  if (display.isEmpty()) {
    std::fprintf(stderr, "no X server could be started (Xvfb)\n");
    return 1;
  }
  std::optional<ScreenWatch> screen(std::in_place, display);
  if (!screen->Ready()) {
    std::fprintf(stderr, "the X server %s has no DAMAGE extension\n", qPrintable(display));
    return 1;
  }

  // The client from a folder of its own, so its settings and register are ours; the minimal
  // window beside it, so that both start from a file just written, alike.
  QTemporaryDir folder;
  const QString client = folder.filePath(QStringLiteral("client_wifi_kavos"));
  const QString minimal = folder.filePath(QStringLiteral("minimal_window"));
  QFile::copy(QString::fromLocal8Bit(argv[1]), client);
  QFile::copy(QString::fromLocal8Bit(argv[2]), minimal);
  QFile settings(folder.filePath(QStringLiteral("inici.ini")));
  settings.open(QIODevice::WriteOnly);
  settings.write("[KAVOS]\r\nip=127.0.0.1\r\nport=1\r\n");
  settings.close();

  // A desktop session's runtime folder is the user's own, in memory (/run/user/UID): the
  // window's single-window claim lives there. Without one Qt falls back to a folder on disk.
  QTemporaryDir runtime(QDir(QStringLiteral("/dev/shm")).exists()
                            ? QStringLiteral("/dev/shm/kavos-bench-XXXXXX")
                            : QDir::tempPath() + QStringLiteral("/kavos-bench-XXXXXX"));
  QFile::setPermissions(runtime.path(),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
  environment.insert(QStringLiteral("DISPLAY"), display);
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
  environment.insert(QStringLiteral("LD_PRELOAD"), QString::fromLocal8Bit(argv[3]));

  std::vector<StartUp> clientRuns, minimalRuns;
  std::vector<double> pairRatios;
  // Each pair in turn starts with the other program, so that neither always follows the other.
  for (int run = 0; run < kRuns; ++run) {
    StartUp clientOnce, minimalOnce;
    const bool clientFirst = run % 2 == 0;
    for (const bool measureClient : {clientFirst, !clientFirst}) {
      if (!Measure(measureClient ? client : minimal, environment, *screen,
                   measureClient ? clientOnce : minimalOnce)) {
        std::fprintf(stderr, "the %s did not show\n", measureClient ? "client" : "minimal window");
        return 1;
      }
    }
    clientRuns.push_back(clientOnce);
    minimalRuns.push_back(minimalOnce);
    pairRatios.push_back(clientOnce.total / minimalOnce.total);
  }
  screen.reset();
  server.reset();

  const StartUp c = Median(clientRuns), m = Median(minimalRuns);
  const auto middle = pairRatios.begin() + pairRatios.size() / 2;
  std::nth_element(pairRatios.begin(), middle, pairRatios.end());
  std::printf(
      "start-up to a viewable window, median of %d: client %.1f ms (application object at "
      "%.1f ms, painted at %.1f ms), minimal window %.1f ms (at %.1f ms, %.1f ms), ratio %.2f "
      "(goal: at most 1.10)\n",
      kRuns, c.total, c.untilApp, c.painted, m.total, m.untilApp, m.painted, *middle);
  const long clientKb = MedianResident(clientRuns), minimalKb = MedianResident(minimalRuns);
  std::printf(
      "resident memory once painted, median of %d: client %.1f MB, minimal window %.1f MB, "
      "difference %+.1f MB (goal: at most +4 MB)\n",
      kRuns, clientKb / 1024.0, minimalKb / 1024.0, (clientKb - minimalKb) / 1024.0);
  return 0;
}
