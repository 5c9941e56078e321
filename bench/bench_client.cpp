// Benchmarks of the client's own cost, each printed as a ratio against a floor
// measured in the same run:
//  - marking 65,535 entries as not downloaded against a register of 65,535 names
//    (floor: bare hash look-ups);
//  - reading a list of entries, and downloading 20 files of 1,000,000 bytes,
//    through the engine alone, through the window offscreen and through the
//    window on a private X server (in a process of its own, WindowChild.h),
//    against the same exchange on plain sockets (SocketFloor.h), on plain
//    loopback and with 1 ms before each response; each side is timed by the
//    device, from its accept to the client's close;
//  - `kavos get --all` as a process, 20 files of 1,000,000 bytes, against the plain-socket
//    listing and downloads;
//  - a device that writes each response's header and payload apart with Nagle's
//    algorithm on, against the same device writing whole responses (the floor here):
//    reading 500 entries and downloading 4 files of 100,000 bytes, through the engine
//    alone, the window offscreen and on X11, and kavos as a process, at 0 and 1 ms;
//  - the window's event processing after a response alone, on the X server, with
//    GLib's event dispatcher and with the plain Unix one (no floor: microseconds);
//  - the longest stretch without a turn of the window's event loop while the device stays
//    silent for a whole read time-out (no floor: the goal is at most 50 ms).
// Every device is on 127.0.0.1.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

#include "BenchDevice.h"
#include "BenchFolder.h"
#include "NoDialogs.h"
#include "SocketFloor.h"
#include "WindowChild.h"
#include "XServer.h"
#include "app/MainWindow.h"
#include "link/EntryFileName.h"
#include "support/ScriptedDevice.h"

extern char** environ;

namespace kavos::bench {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

template <class Work>
double Timed(Work&& work) {
  auto start = Clock::now();
  work();
  return SecondsSince(start);
}

// The private X server the window is measured on, started once for the run;
// its display is empty when Xvfb could not be started.
XServer& SharedXServer() {
  static XServer server;
  return server;
}

std::string EntryText(int i) {
  char entry[32];
  std::snprintf(entry, sizeof entry, "f%07d.txt%10d", i, 1000 + i);
  return entry;
}

void BenchMarking() {
  constexpr int kCount = 65535;
  BenchFolder folder;
  folder.WriteSettings(1);
  {
    // Every other entry's file is registered, under names the list has and has not.
    std::ofstream registerFile(folder.path() / "downloaded.txt", std::ios::binary);
    for (int i = 0; i < kCount; ++i) registerFile << EntryFileName(EntryText(i * 2)) << "\r\n";
  }
  NoDialogs dialogs;
  TForm1 form(dialogs, folder.Records());
  FileListModel& list = form.CheckListBox1->Entries();
  for (int i = 0; i < kCount; ++i) list.Append(EntryText(i));
  form.show();
  QCoreApplication::processEvents();

  double window = Timed([&] {
    form.Oznaceni_nestazenych_souboru();
    QCoreApplication::processEvents();  // the repaint it caused
  });
  std::unordered_set<std::string> names;
  for (const std::string& name : form.State.Downloaded.Names()) names.insert(name);
  std::size_t marked = 0;
  double bare = Timed([&] {
    for (int i = 0; i < kCount; ++i) marked += !names.contains(EntryFileName(list.Text(i)));
  });
  std::printf("marking %d entries against %zu names: %.1f ms (bare look-ups %.1f ms, ratio %.2f)\n",
              kCount, form.State.Downloaded.Count(), window * 1e3, bare * 1e3, window / bare);
  if (static_cast<int>(marked) != list.MarkedCount()) std::printf("  MISMATCH in marks\n");
}

// The engine alone: the real TCP client, a plain list, a host that shows nothing.
struct EngineAlone {
  explicit EngineAlone(const BenchFolder& folder, uint16_t port)
      : state(folder.path() / "downloaded.txt") {
    client.Host = "127.0.0.1";
    client.Port = port;
    state.DownloadDir = (folder.path() / "dl").string() + "/";
    state.Downloaded.Load();
  }
  TcpClient client;
  EngineState state;
  VectorEntryList list;
  OperationHost host;
  Engine engine{client, state, list, host};
};

// One way through an exchange with the device: its name and a run of it, which
// returns the status line's text at its end (empty for the engine alone), or
// nothing when it could not run.
struct Side {
  const char* name;
  std::function<std::optional<QString>()> run;
};

struct Best {
  std::optional<double> seconds;  // the shortest run, as the device timed it
  QString status;                 // the status line after the last run
};

// The shortest of `rounds` runs of each side, taken in turn so that all see the
// same machine: a shared machine slows single runs down, never speeds them up.
std::vector<Best> BestOfAlternating(BenchDevice& device, int rounds,
                                    const std::vector<Side>& sides) {
  std::vector<Best> best(sides.size());
  for (int round = 0; round < rounds; ++round) {
    for (std::size_t i = 0; i < sides.size(); ++i) {
      const std::optional<QString> status = sides[i].run();
      if (!status) continue;
      best[i].status = *status;
      if (const std::optional<double> seconds = device.NextSessionSeconds()) {
        best[i].seconds = std::min(best[i].seconds.value_or(1e9), *seconds);
      }
    }
  }
  return best;
}

// Prints each side's figure and its time's ratio to the first side's, the floor.
void PrintSides(const std::vector<Side>& sides, const std::vector<Best>& best,
                const std::function<double(double)>& figure, const char* unit) {
  for (std::size_t i = 0; i < sides.size(); ++i) {
    std::printf("  %-17s", sides[i].name);
    if (!best[i].seconds || !best[0].seconds) {
      std::printf("  did not run\n");
      continue;
    }
    std::printf("%10.3f %s", figure(*best[i].seconds), unit);
    if (i > 0) std::printf("  ratio %.3f", *best[i].seconds / *best[0].seconds);
    if (!best[i].status.isEmpty()) std::printf("  [%s]", qPrintable(best[i].status));
    std::printf("\n");
  }
}

// Runs on plain loopback are short and noisy; runs with a delay are long and steady.
int RoundsFor(std::chrono::microseconds delay) { return delay.count() == 0 ? 5 : 3; }

// The window on the private X server, in a folder of its own; null when no X
// server could be started or the window did not come up.
std::unique_ptr<WindowChild> WindowOnX11(const BenchFolder& folder, uint16_t port) {
  if (SharedXServer().Display().isEmpty()) return nullptr;
  folder.WriteSettings(port);
  auto child = std::make_unique<WindowChild>(QCoreApplication::applicationFilePath(),
                                             SharedXServer().Display(), folder.path());
  if (!child->Ready()) return nullptr;
  return child;
}

// The sides every exchange is measured on, after its floor.
std::vector<Side> ClientSides(std::function<void()> engine, TForm1& offscreen,
                              void (TForm1::*button)(), WindowChild* onX11,
                              const QByteArray& command) {
  return {
      {"engine alone", [engine] { return engine(), std::optional<QString>(QString()); }},
      {"window offscreen",
       [&offscreen, button] {
         return (offscreen.*button)(), std::optional(offscreen.StatusText());
       }},
      {"window on X11", [onX11, command] { return onX11 ? onX11->Run(command) : std::nullopt; }},
  };
}

void BenchReading(int entries, std::chrono::microseconds delay) {
  BenchDevice device({.entries = entries, .delay = delay});
  BenchFolder folder, childFolder;
  folder.WriteSettings(device.Port());
  NoDialogs dialogs;
  TForm1 form(dialogs, folder.Records());
  form.show();
  EngineAlone alone(folder, device.Port());
  const std::unique_ptr<WindowChild> onX11 = WindowOnX11(childFolder, device.Port());
  std::vector<Side> sides = {
      {"floor", [&] { return FloorListing(device.Port()), std::optional<QString>(QString()); }}};
  for (Side& side : ClientSides([&] { alone.engine.ReadList(); }, form, &TForm1::SpeedButton1Click,
                                onX11.get(), "read")) {
    sides.push_back(std::move(side));
  }
  const std::vector<Best> best = BestOfAlternating(device, RoundsFor(delay), sides);
  std::printf(
      "reading %d entries, %lld us before each response (best of %d, timed by the device):\n",
      entries, static_cast<long long>(delay.count()), RoundsFor(delay));
  PrintSides(
      sides, best, [entries](double seconds) { return seconds / entries * 1e6; }, "us per entry");
}

void BenchDownloading(std::chrono::microseconds delay) {
  constexpr int kFiles = 20;
  constexpr std::size_t kSize = 1'000'000;
  BenchDevice device({.files = kFiles, .fileSize = kSize, .fileName = "file.bin", .delay = delay});
  BenchFolder folder, childFolder;
  folder.WriteSettings(device.Port());
  NoDialogs dialogs;
  TForm1 form(dialogs, folder.Records());
  form.show();
  EngineAlone alone(folder, device.Port());
  for (int i = 0; i < kFiles; ++i) {
    form.CheckListBox1->Entries().Append("file.bin");
    alone.list.Append("file.bin");
  }
  form.CheckListBox1->Entries().MarkEach([](const std::string&) { return true; });
  alone.list.MarkEach([](const std::string&) { return true; });
  const std::unique_ptr<WindowChild> onX11 = WindowOnX11(childFolder, device.Port());
  const std::filesystem::path floorFolder = folder.path() / "floor";
  std::filesystem::create_directory(floorFolder);

  std::vector<Side> sides = {{"floor", [&] {
                                FloorDownload(device.Port(), kFiles, "file.bin", floorFolder);
                                return std::optional<QString>(QString());
                              }}};
  for (Side& side :
       ClientSides([&] { alone.engine.DownloadMarked(); }, form, &TForm1::SpeedButton2Click,
                   onX11.get(), "download " + QByteArray::number(kFiles))) {
    sides.push_back(std::move(side));
  }
  const std::vector<Best> best = BestOfAlternating(device, RoundsFor(delay), sides);
  std::printf(
      "downloading %d x %zu bytes, %lld us before each response, each file stored durably "
      "(best of %d, timed by the device):\n",
      kFiles, kSize, static_cast<long long>(delay.count()), RoundsFor(delay));
  PrintSides(
      sides, best, [](double seconds) { return seconds; }, "s");
}

// The event processing after every response, alone, in the window on the X
// server: with the event dispatcher Qt chooses (GLib's), and with the plain
// Unix one (QT_NO_GLIB=1), each after a millisecond's sleep as between
// responses at 1 ms.
void BenchEventProcessing() {
  constexpr int kTimes = 3000;
  if (SharedXServer().Display().isEmpty()) {
    std::printf("event processing: no X server could be started\n");
    return;
  }
  std::printf("event processing after a response, window idle on X11, %d times (median, mean):\n",
              kTimes);
  for (const char* noGlib : {"", "1"}) {
    BenchFolder folder;
    folder.WriteSettings(1);
    QProcessEnvironment environment;
    if (*noGlib != '\0')
      environment.insert(QStringLiteral("QT_NO_GLIB"), QString::fromLatin1(noGlib));
    WindowChild child(QCoreApplication::applicationFilePath(), SharedXServer().Display(),
                      folder.path(), environment);
    const std::optional<QString> answer = child.Run("events " + QByteArray::number(kTimes));
    const QStringList parts = answer.value_or(QString()).split(u' ');
    if (parts.size() != 3) {
      std::printf("  did not run\n");
      continue;
    }
    std::printf("  %-26s %6.2f us %6.2f us\n", qPrintable(parts[0]), parts[1].toDouble(),
                parts[2].toDouble());
  }
}

// The window's event loop while the device stays silent for a whole read time-out (the
// program's 5 s), through the connection test: the longest stretch between two of its turns,
// from the press to the failure. A timer of 0 ms times out at each turn. A desktop calls a
// window that does not turn for seconds hung.
void BenchSilentWait() {
  test::ScriptedDevice device;
  device.Accept().Expect("TEST");  // then silent until the client gives up
  device.Start();
  BenchFolder folder;
  folder.WriteSettings(device.Port());
  NoDialogs dialogs;
  TForm1 form(dialogs, folder.Records());
  form.show();
  std::vector<Clock::time_point> turns;
  QTimer everyTurn;
  QObject::connect(&everyTurn, &QTimer::timeout, [&turns] { turns.push_back(Clock::now()); });
  everyTurn.start(0);
  turns.push_back(Clock::now());
  form.SpeedButton4Click();
  turns.push_back(Clock::now());
  everyTurn.stop();
  Clock::duration longest{};
  for (std::size_t i = 1; i < turns.size(); ++i)
    longest = std::max(longest, turns[i] - turns[i - 1]);
  std::printf(
      "the window while the device stays silent for a read time-out of %lld ms (%s): longest "
      "stretch without a turn of its event loop %.1f ms (goal: at most 50), %zu turns\n",
      static_cast<long long>(form.IdTCPClient1.ReadTimeout.count()),
      form.StatusText().toUtf8().constData(),
      std::chrono::duration<double, std::milli>(longest).count(), turns.size() - 2);
}

// kavos as a process with these arguments after its records' options; the seconds it took
// (start-up included), or nothing when it did not end with exit code 0.
std::optional<double> TimedKavos(const BenchFolder& folder, std::vector<std::string> arguments) {
  const std::string settings = (folder.path() / "inici.ini").string();
  const std::string registerFile = (folder.path() / "downloaded.txt").string();
  arguments.insert(arguments.begin(), {"--settings", settings, "--register", registerFile, "-q"});
  std::vector<char*> argv = {const_cast<char*>(KAVOS_CONSOLE_EXECUTABLE)};
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  // What it prints (list's lines) is not the benchmark's output.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  int status = 0;
  const auto start = Clock::now();
  const bool spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  if (!spawned || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0) {
    return std::nullopt;
  }
  return SecondsSince(start);
}

// One device and every client of it, each in a folder of its own pointing at it.
class SplitRig {
 public:
  SplitRig(BenchDevice::Work work, int listed) : device_(work) {
    folder_.WriteSettings(device_.Port());
    form_ = std::make_unique<TForm1>(dialogs_, folder_.Records());
    form_->show();
    alone_ = std::make_unique<EngineAlone>(folder_, device_.Port());
    for (int i = 0; i < listed; ++i) {
      form_->CheckListBox1->Entries().Append(work.fileName);
      alone_->list.Append(work.fileName);
    }
    form_->CheckListBox1->Entries().MarkEach([](const std::string&) { return true; });
    alone_->list.MarkEach([](const std::string&) { return true; });
    onX11_ = WindowOnX11(childFolder_, device_.Port());
  }

  // The seconds of one run of `client` (0 engine, 1 window offscreen, 2 window on X11,
  // 3 kavos), as the device timed it (kavos: as this process did); nothing when it did not run.
  std::optional<double> Run(int client, bool download) {
    switch (client) {
      case 0:
        if (download) {
          alone_->engine.DownloadMarked();
        } else {
          alone_->engine.ReadList();
        }
        return device_.NextSessionSeconds();
      case 1:
        if (download) {
          form_->SpeedButton2Click();
        } else {
          form_->SpeedButton1Click();
        }
        return device_.NextSessionSeconds();
      case 2: {
        if (!onX11_) return std::nullopt;
        const QByteArray command =
            download ? "download " + QByteArray::number(form_->CheckListBox1->Entries().Count())
                     : QByteArray("read");
        if (!onX11_->Run(command)) return std::nullopt;
        return device_.NextSessionSeconds();
      }
      default:
        return TimedKavos(folder_, download ? std::vector<std::string>{"get", "--all"}
                                            : std::vector<std::string>{"list"});
    }
  }

 private:
  BenchDevice device_;
  BenchFolder folder_, childFolder_;
  NoDialogs dialogs_;
  std::unique_ptr<TForm1> form_;
  std::unique_ptr<EngineAlone> alone_;
  std::unique_ptr<WindowChild> onX11_;
};

// Each client against a device that writes whole responses and one that splits them, in turn,
// best of several runs; the ratio is split to whole.
void BenchSplitWrites(std::chrono::microseconds delay) {
  constexpr int kEntries = 500;
  constexpr int kFiles = 4;
  constexpr std::size_t kSize = 100'000;
  constexpr const char* kClients[] = {"engine alone", "window offscreen", "window on X11", "kavos"};
  const int rounds = RoundsFor(delay);
  std::printf(
      "split against whole writes, %lld us before each response (best of %d; ratio "
      "split/whole):\n",
      static_cast<long long>(delay.count()), rounds);
  for (const bool download : {false, true}) {
    BenchDevice::Work work = download ? BenchDevice::Work{.files = kFiles,
                                                          .fileSize = kSize,
                                                          .fileName = "file.bin",
                                                          .delay = delay,
                                                          .listsFiles = true}
                                      : BenchDevice::Work{.entries = kEntries, .delay = delay};
    SplitRig whole(work, download ? kFiles : 0);
    work.splitWrites = true;
    SplitRig split(work, download ? kFiles : 0);
    if (download) {
      std::printf("  downloading %d x %zu bytes:\n", kFiles, kSize);
    } else {
      std::printf("  reading %d entries:\n", kEntries);
    }
    for (int client = 0; client < 4; ++client) {
      std::optional<double> bestWhole, bestSplit;
      const auto keep = [](std::optional<double>& best, std::optional<double> seconds) {
        if (seconds) best = std::min(best.value_or(1e9), *seconds);
      };
      for (int round = 0; round < rounds; ++round) {
        keep(bestWhole, whole.Run(client, download));
        keep(bestSplit, split.Run(client, download));
      }
      std::printf("    %-17s", kClients[client]);
      if (!bestWhole || !bestSplit) {
        std::printf("  did not run\n");
        continue;
      }
      std::printf("  whole %8.4f s  split %8.4f s  ratio %.3f\n", *bestWhole, *bestSplit,
                  *bestSplit / *bestWhole);
    }
  }
}

// The console program as a user runs it: `kavos get --all` as a process (start-up, settings,
// register, the list, then the downloads) against the bare loop's listing and downloads.
void BenchConsole(std::chrono::microseconds delay) {
  constexpr int kFiles = 20;
  constexpr std::size_t kSize = 1'000'000;
  BenchDevice device({.files = kFiles,
                      .fileSize = kSize,
                      .fileName = "file.bin",
                      .delay = delay,
                      .listsFiles = true});
  BenchFolder folder;
  folder.WriteSettings(device.Port());
  const std::filesystem::path floorFolder = folder.path() / "floor";
  std::filesystem::create_directory(floorFolder);
  const std::string settings = (folder.path() / "inici.ini").string();
  const std::string registerFile = (folder.path() / "downloaded.txt").string();
  const char* const argv[] = {KAVOS_CONSOLE_EXECUTABLE,
                              "--settings",
                              settings.c_str(),
                              "--register",
                              registerFile.c_str(),
                              "-q",
                              "get",
                              "--all",
                              nullptr};
  int exitCode = 0;
  const auto kavos = [&] {
    pid_t child = 0;
    int status = 0;
    if (posix_spawn(&child, argv[0], nullptr, nullptr, const_cast<char* const*>(argv), environ) !=
            0 ||
        waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
      exitCode = -1;
    } else {
      exitCode = std::max(exitCode, WEXITSTATUS(status));
    }
  };
  const auto floor = [&] {
    FloorListing(device.Port());
    FloorDownload(device.Port(), kFiles, "file.bin", floorFolder);
  };
  double floorTime = 1e9, kavosTime = 1e9;
  for (int i = 0; i < RoundsFor(delay); ++i) {
    floorTime = std::min(floorTime, Timed(floor));
    kavosTime = std::min(kavosTime, Timed(kavos));
  }
  std::printf(
      "kavos get --all, %d x %zu bytes, %lld us before each response: floor %.3f s, "
      "kavos %.3f s (time ratio %.3f)  [exit code %d]\n",
      kFiles, kSize, static_cast<long long>(delay.count()), floorTime, kavosTime,
      kavosTime / floorTime, exitCode);
}

}  // namespace
}  // namespace kavos::bench

int main(int argc, char* argv[]) {
  // The window on an X server, run by the benchmark below in a process of its own.
  if (argc == 3 && std::string_view(argv[1]) == "--window-child") {
    return kavos::bench::RunWindowChild(argc, argv, argv[2]);
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  // KAVOS_BENCH=read (or marking, download, console, split, events, wait) runs one part alone, and
  // KAVOS_BENCH_DELAY=0 (or 1000) only the runs with that many microseconds
  // before each response, for profiling.
  const QByteArray only = qgetenv("KAVOS_BENCH");
  const QByteArray delayOnly = qgetenv("KAVOS_BENCH_DELAY");
  auto wanted = [&only](const char* part) { return only.isEmpty() || only == part; };
  auto delays = [&delayOnly] {
    std::vector<std::chrono::microseconds> all;
    for (int us : {0, 1000}) {
      if (delayOnly.isEmpty() || delayOnly.toInt() == us) all.emplace_back(us);
    }
    return all;
  }();
  using kavos::bench::BenchReading;
  if (wanted("marking")) kavos::bench::BenchMarking();
  for (auto delay : delays) {
    // A long list on plain loopback, a shorter one where each response waits.
    if (wanted("read")) BenchReading(delay.count() == 0 ? 10000 : 2000, delay);
  }
  for (auto delay : delays) {
    if (wanted("download")) kavos::bench::BenchDownloading(delay);
  }
  for (auto delay : delays) {
    if (wanted("console")) kavos::bench::BenchConsole(delay);
  }
  for (auto delay : delays) {
    if (wanted("split")) kavos::bench::BenchSplitWrites(delay);
  }
  if (wanted("events")) kavos::bench::BenchEventProcessing();
  if (wanted("wait")) kavos::bench::BenchSilentWait();
  return 0;
}
