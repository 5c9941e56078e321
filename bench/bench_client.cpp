// Benchmarks of the client's own cost, each printed as a ratio against a floor
// measured in the same run:
//  - marking 65,535 entries as not downloaded against a register of 65,535 names
//    (floor: bare hash look-ups);
//  - reading a list of entries, and downloading 20 files of 1,000,000 bytes,
//    through the window and through the engine alone, against the same exchange
//    on plain sockets (SocketFloor.h), on plain loopback and with 1 ms before
//    each response;
//  - `kavos get --all` as a process, 20 files of 1,000,000 bytes, against the plain-socket
//    listing and downloads.
// Every device is on 127.0.0.1.
#include <spawn.h>
#include <sys/wait.h>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <unordered_set>

#include "BenchDevice.h"
#include "SocketFloor.h"
#include "app/Unit1.h"
#include "link/EntryFileName.h"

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

// Dialogs nobody answers: a benchmark that opened one would be broken.
class NoDialogs : public Dialogs {
 public:
  void ShowError(const QString& message) override {
    std::fprintf(stderr, "unexpected error report: %s\n", qPrintable(message));
  }
  bool ConfirmDelete(const QString&) override { return false; }
  std::optional<QString> ChooseDirectory(const QString&) override { return std::nullopt; }
};

class Folder {
 public:
  Folder() {
    path_ = std::filesystem::temp_directory_path() /
            ("kavos-bench-" + std::to_string(std::random_device()()));
    std::filesystem::create_directories(path_ / "dl");
  }
  ~Folder() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& path() const { return path_; }
  void WriteSettings(uint16_t port) const {
    std::ofstream(path_ / "inici.ini", std::ios::binary)
        << "[KAVOS]\r\nip=127.0.0.1\r\nport=" << port << "\r\nDir=" << (path_ / "dl").string()
        << "/\r\n";
  }

 private:
  std::filesystem::path path_;
};

std::string EntryText(int i) {
  char entry[32];
  std::snprintf(entry, sizeof entry, "f%07d.txt%10d", i, 1000 + i);
  return entry;
}

void BenchMarking() {
  constexpr int kCount = 65535;
  Folder folder;
  folder.WriteSettings(1);
  {
    // Every other entry's file is registered, under names the list has and has not.
    std::ofstream registerFile(folder.path() / "downloaded.txt", std::ios::binary);
    for (int i = 0; i < kCount; ++i) registerFile << EntryFileName(EntryText(i * 2)) << "\r\n";
  }
  NoDialogs dialogs;
  TForm1 form(dialogs, folder.path());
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
  explicit EngineAlone(const Folder& folder, uint16_t port)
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

struct Times {
  double floor = 1e9, engine = 1e9, window = 1e9;
};

// The smallest of `rounds` runs of each, taken in turn so that all three see the same
// machine: a shared machine slows single runs down, never speeds them up.
template <class Floor, class ThroughEngine, class ThroughWindow>
Times BestOfAlternating(int rounds, Floor&& floor, ThroughEngine&& engine, ThroughWindow&& window) {
  Times best;
  for (int i = 0; i < rounds; ++i) {
    best.floor = std::min(best.floor, Timed(floor));
    best.engine = std::min(best.engine, Timed(engine));
    best.window = std::min(best.window, Timed(window));
  }
  return best;
}

// Runs on plain loopback are short and noisy; runs with a delay are long and steady.
int RoundsFor(std::chrono::microseconds delay) { return delay.count() == 0 ? 5 : 2; }

void BenchReading(int entries, std::chrono::microseconds delay) {
  BenchDevice device({.entries = entries, .delay = delay});
  Folder folder;
  folder.WriteSettings(device.Port());
  NoDialogs dialogs;
  TForm1 form(dialogs, folder.path());
  form.show();
  EngineAlone alone(folder, device.Port());
  const auto [floor, engine, window] = BestOfAlternating(
      RoundsFor(delay), [&] { FloorListing(device.Port()); }, [&] { alone.engine.ReadList(); },
      [&] { form.SpeedButton1Click(); });
  std::printf(
      "reading %d entries, %lld us before each response: per entry floor %.1f us, "
      "engine %.1f us (ratio %.3f), window %.1f us (ratio %.3f)  [%s]\n",
      entries, static_cast<long long>(delay.count()), floor / entries * 1e6, engine / entries * 1e6,
      engine / floor, window / entries * 1e6, window / floor, qPrintable(form.StatusText()));
}

void BenchDownloading(std::chrono::microseconds delay) {
  constexpr int kFiles = 20;
  constexpr std::size_t kSize = 1'000'000;
  BenchDevice device({.files = kFiles, .fileSize = kSize, .fileName = "file.bin", .delay = delay});
  Folder folder;
  folder.WriteSettings(device.Port());
  NoDialogs dialogs;
  TForm1 form(dialogs, folder.path());
  form.show();
  EngineAlone alone(folder, device.Port());
  for (int i = 0; i < kFiles; ++i) {
    form.CheckListBox1->Entries().Append("file.bin");
    alone.list.Append("file.bin");
  }
  form.CheckListBox1->Entries().MarkEach([](const std::string&) { return true; });
  alone.list.MarkEach([](const std::string&) { return true; });
  const std::filesystem::path floorFolder = folder.path() / "floor";
  std::filesystem::create_directory(floorFolder);

  const auto [floor, engine, window] = BestOfAlternating(
      RoundsFor(delay), [&] { FloorDownload(device.Port(), kFiles, "file.bin", floorFolder); },
      [&] { alone.engine.DownloadMarked(); }, [&] { form.SpeedButton2Click(); });
  const double megabytes = kFiles * kSize / 1e6;
  std::printf(
      "downloading %d x %zu bytes, %lld us before each response: floor %.1f MB/s, "
      "engine %.1f MB/s (time ratio %.3f), window %.1f MB/s (time ratio %.3f)  [%s]\n",
      kFiles, kSize, static_cast<long long>(delay.count()), megabytes / floor, megabytes / engine,
      engine / floor, megabytes / window, window / floor, qPrintable(form.StatusText()));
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
  Folder folder;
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
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  // KAVOS_BENCH=read (or marking, download) runs one part alone, for profiling.
  const QByteArray only = qgetenv("KAVOS_BENCH");
  auto wanted = [&only](const char* part) { return only.isEmpty() || only == part; };
  if (wanted("marking")) kavos::bench::BenchMarking();
  if (wanted("read")) {
    kavos::bench::BenchReading(10000, std::chrono::microseconds(0));
    kavos::bench::BenchReading(2000, std::chrono::microseconds(1000));
  }
  if (wanted("download")) {
    kavos::bench::BenchDownloading(std::chrono::microseconds(0));
    kavos::bench::BenchDownloading(std::chrono::microseconds(1000));
  }
  if (wanted("console")) {
    kavos::bench::BenchConsole(std::chrono::microseconds(0));
    kavos::bench::BenchConsole(std::chrono::microseconds(1000));
  }
  return 0;
}
