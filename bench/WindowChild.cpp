/*
 * Runs the application's window in a child process and drives it by lines over its standard input
 * and output. The constructor starts the child and waits for "ready", which the child sends once
 * its window is exposed. Run then writes one command and blocks for its "done " line, so commands
 * never overlap. In the child, a loop carries out each command to its end before answering, and
 * stops when its input closes.
 */
#include "WindowChild.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QWindow>
#include <cstdio>
#include <iostream>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "NoDialogs.h"
#include "app/MainWindow.h"
#include "records/RecordsFolder.h"

namespace kavos::bench {
namespace {

constexpr int kCommandTimeoutMs = 600'000;
constexpr int kStartTimeoutMs = 20'000;

// Lets the window reach the screen: until the X server has exposed it, at most 10 s.
bool WaitExposed(QWidget& window) {
  QElapsedTimer waited;
  waited.start();
  while (window.windowHandle() == nullptr || !window.windowHandle()->isExposed()) {
    if (waited.elapsed() > 10'000) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

void Answer(const QByteArray& line) {
  std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stdout);
  std::fputc('\n', stdout);
  // Output to a pipe is buffered: without the flush the line could stay here while the parent
  // waits for it.
  std::fflush(stdout);
}

// The event processing an operation does after every response, on its own:
// after a millisecond's sleep each time, as while waiting for a device.
QByteArray ProcessEvents(int times) {
  std::vector<double> micros;
  for (int i = 0; i < times; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    QElapsedTimer took;
    took.start();
    QCoreApplication::processEvents();
    micros.push_back(took.nsecsElapsed() / 1e3);
  }
  const double mean = std::accumulate(micros.begin(), micros.end(), 0.0) / micros.size();
  // Only the middle element needs its sorted place; with 3000 samples that is index 1500, the
  // upper of the two middle ones. There must be at least one sample.
  std::nth_element(micros.begin(), micros.begin() + micros.size() / 2, micros.end());
  return QByteArray(QAbstractEventDispatcher::instance()->metaObject()->className()) + ' ' +
         QByteArray::number(micros[micros.size() / 2], 'f', 2) + ' ' +
         QByteArray::number(mean, 'f', 2);
}

void Download(TForm1& form, int files) {
  FileListModel& list = form.CheckListBox1->Entries();
  // A list that already has the right length is kept with its marks, so repeated runs with the
  // same count don't refill it.
  if (list.Count() != files) {
    list.Clear();
    for (int i = 0; i < files; ++i) list.Append("file.bin");
    list.MarkEach([](const std::string&) { return true; });
  }
  form.SpeedButton2Click();
}

}  // namespace

WindowChild::WindowChild(const QString& program, const QString& display,
                         const std::filesystem::path& folder, const QProcessEnvironment& added) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(added);
  // Set after the caller's additions, so these values win over them.
  environment.insert(QStringLiteral("DISPLAY"), display);
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
  process_.setProcessEnvironment(environment);
  // Standard output carries only the answers; the child's error messages go to this process's
  // standard error.
  process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process_.start(program,
                 {QStringLiteral("--window-child"), QString::fromStdString(folder.string())});
  ready_ = process_.waitForStarted(kStartTimeoutMs) && ReadLine(kStartTimeoutMs) == "ready";
}

WindowChild::~WindowChild() {
  // End of input ends the child's command loop, so it can exit by itself before being killed.
  process_.closeWriteChannel();
  if (!process_.waitForFinished(5000)) {
    process_.kill();
    process_.waitForFinished(2000);
  }
}

std::optional<QString> WindowChild::Run(const QByteArray& command) {
  if (!ready_) return std::nullopt;
  process_.write(command + '\n');
  const std::optional<QByteArray> answer = ReadLine(kCommandTimeoutMs);
  if (!answer || !answer->startsWith("done ")) {
    // A late answer would be taken for the next command's, so every later Run returns nothing at
    // once.
    ready_ = false;
    return std::nullopt;
  }
  return QString::fromUtf8(answer->mid(5));
}

std::optional<QByteArray> WindowChild::ReadLine(int timeoutMs) {
  QElapsedTimer waited;
  waited.start();
  while (!process_.canReadLine()) {
    // The limit covers the whole line: with 20,000 ms, a fragment arriving after 15,000 leaves
    // 5,000 for the rest.
    const int left = timeoutMs - static_cast<int>(waited.elapsed());
    if (left <= 0 || !process_.waitForReadyRead(left)) return std::nullopt;
  }
  return process_.readLine().chopped(1);
}

int RunWindowChild(int& argc, char* argv[], const std::filesystem::path& folder) {
  QApplication application(argc, argv);
  NoDialogs dialogs;
  TForm1 form(dialogs, ChooseRecordsFolder(folder, PerUserFolder()));  // as the program does
  form.show();
  if (!WaitExposed(form)) return 1;
  Answer("ready");
  for (std::string command; std::getline(std::cin, command);) {
    if (command == "read") {
      form.SpeedButton1Click();
    } else if (command.rfind("download ", 0) == 0) {
      Download(form, std::stoi(command.substr(9)));
    } else if (command.rfind("events ", 0) == 0) {
      Answer("done " + ProcessEvents(std::stoi(command.substr(7))));
      // This command has sent its own answer; a second one would put the exchange out of step.
      continue;
    } else {
      return 2;
    }
    Answer("done " + form.StatusText().toUtf8());
  }
  return 0;
}

}  // namespace kavos::bench
