// Benchmarks of the client's own cost, each printed as a ratio against a bare
// loop measured in the same run:
//  - marking 65,535 entries as not downloaded against a register of 65,535 names;
//  - reading a list of 10,000 entries through the window against the bare exchange;
//  - downloading 20 files of 1,000,000 bytes through the window against a bare
//    stop-and-wait loop, on plain loopback and with 1 ms before each response.
// Every device is on 127.0.0.1.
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
#include "link/EntryFileName.h"
#include "app/Unit1.h"
#include "link/Protocol.h"
#include "link/ResponseReader.h"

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

// The listing exchange without the window: connect, "NS_ALL", entries until the end.
int BareListing(uint16_t port) {
  TcpClient client;
  client.Host = "127.0.0.1";
  client.Port = port;
  client.Connect(3s);
  ResponseState state;
  client.Write(kListFirst);
  int entries = 0;
  for (;;) {
    ReadTextResponse(client, state);
    if (state.ResponseCode != kCodeContinue) break;
    ++entries;
    client.Write(kListNext);
  }
  client.Disconnect();
  return entries;
}

void BenchReading() {
  constexpr int kEntries = 10000;
  BenchDevice device({.entries = kEntries});
  Folder folder;
  folder.WriteSettings(device.Port());
  NoDialogs dialogs;
  TForm1 form(dialogs, folder.path());
  form.show();
  double bare = Timed([&] { BareListing(device.Port()); });
  double window = Timed([&] { form.SpeedButton1Click(); });
  bare = std::min(bare, Timed([&] { BareListing(device.Port()); }));
  window = std::min(window, Timed([&] { form.SpeedButton1Click(); }));
  std::printf("reading %d entries: window %.1f us per entry, bare %.1f us per entry, ratio %.2f  [%s]\n",
              kEntries, window / kEntries * 1e6, bare / kEntries * 1e6, window / bare,
              qPrintable(form.StatusText()));
}

// The download exchange without the window: the same stop-and-wait, copying
// each payload into one buffer, storing nothing.
void BareDownload(uint16_t port, int files, const std::string& name) {
  TcpClient client;
  client.Host = "127.0.0.1";
  client.Port = port;
  client.Connect(3s);
  ResponseState state;
  std::vector<char> file(1'000'000);
  for (int i = 0; i < files; ++i) {
    client.Write(kDownloadAnnounce);
    ReadTextResponse(client, state);
    client.Write(name);
    std::size_t length = 0;
    for (;;) {
      ReadDataResponse(client, state);
      if (state.ResponseCode == kCodeEnd) break;
      std::copy_n(state.ReceiveBuffer.data(), state.ResponseLength, file.data() + length);
      length += state.ResponseLength;
      client.Write(kPacketTaken);
    }
  }
  client.Disconnect();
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
  for (int i = 0; i < kFiles; ++i) form.CheckListBox1->Entries().Append("file.bin");
  form.CheckListBox1->Entries().MarkEach([](const std::string&) { return true; });

  double bare = Timed([&] { BareDownload(device.Port(), kFiles, "file.bin"); });
  double window = Timed([&] { form.SpeedButton2Click(); });
  const double megabytes = kFiles * kSize / 1e6;
  std::printf("downloading %d x %zu bytes, %lld us before each response: window %.1f MB/s, "
              "bare %.1f MB/s, time ratio %.2f  [%s]\n",
              kFiles, kSize, static_cast<long long>(delay.count()), megabytes / window,
              megabytes / bare, window / bare, qPrintable(form.StatusText()));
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
  if (wanted("read")) kavos::bench::BenchReading();
  if (wanted("download")) {
    kavos::bench::BenchDownloading(std::chrono::microseconds(0));
    kavos::bench::BenchDownloading(std::chrono::microseconds(1000));
  }
  return 0;
}
