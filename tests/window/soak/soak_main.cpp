// A fault soak: automatic-download rounds driven through the timer's handler
// against the device emulator, each round with faults chosen at random from a
// fixed seed, while the device's folder changes between rounds. After every
// round the local files must be consistent. Bounded in rounds and in time.
//
//   build/tests/kavos_soak [--gtest_filter=...]   (KAVOS_SOAK_ROUNDS, KAVOS_SOAK_SECONDS)
#include <QLineEdit>
#include <chrono>
#include <map>
#include <random>
#include <set>

#include "common/ByteFiles.h"
#include "support/EmulatorUnderTest.h"
#include "support/FormFixture.h"

namespace kavos::test {
namespace {

namespace fs = std::filesystem;

int EnvOr(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value ? std::atoi(value) : fallback;
}

// A file's bytes follow from its name, so a name that comes back after a
// delete brings the same bytes, and any stored copy can be checked.
std::string ContentOf(const std::string& name) {
  std::seed_seq seed(name.begin(), name.end());
  std::mt19937 random(seed);
  std::string bytes(random() % 6000, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random());
  return bytes;
}

class Soak : public FormTest {
 protected:
  fs::path DownloadDir() const { return dir / "download"; }

  // Adds one or two files and sometimes deletes one, as a device in use would.
  void ChangeDeviceFolder(int round) {
    for (int k = 0; k <= static_cast<int>(random_() % 2); ++k) {
      std::string name = "r" + std::to_string(round) + "_" + std::to_string(k) + ".dat";
      WriteBytes(deviceDir / name, ContentOf(name));
    }
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(deviceDir.path()))
      files.push_back(entry.path());
    if (!files.empty() && random_() % 3 == 0) fs::remove(files[random_() % files.size()]);
  }

  // One kind of fault, or none, with its place chosen at random.
  emulator::FaultSettings RandomFaults() {
    emulator::FaultSettings faults;
    const int packet = 1 + static_cast<int>(random_() % 5);
    switch (random_() % 10) {
      case 0: break;
      case 1: faults.duplicatePacket = packet; break;
      case 2: faults.silentPacket = packet; break;
      case 3: faults.malformedPacket = packet; break;
      case 4: faults.oversizedPacket = packet; break;
      case 5: faults.closeAfter = 1 + static_cast<int>(random_() % 12); break;
      case 6: faults.refuseDownload = "Stahování odmítnuto"; break;
      case 7: faults.refuseList = "Disk nepřipraven"; break;
      case 8: faults.delay = std::chrono::milliseconds(random_() % 3); break;
      default:
        faults.seed = static_cast<uint32_t>(random_());
        faults.faultRate = 0.05;
        break;
    }
    return faults;
  }

  // No temporary or partial file in the download folder, every registered
  // name has its complete file with the device's bytes, no name registered
  // twice, and nothing written outside the folder.
  void ExpectConsistentFiles(int round) {
    std::set<std::string> stored;
    for (const auto& entry : fs::directory_iterator(DownloadDir())) {
      const std::string name = entry.path().filename().string();
      ASSERT_FALSE(IsTemporaryFileName(name)) << "round " << round << ": " << name;
      ASSERT_EQ(ReadBytes(entry.path()), ContentOf(name)) << "round " << round << ": " << name;
      stored.insert(name);
    }
    std::vector<std::string> registered = RegisteredNames();
    std::set<std::string> unique(registered.begin(), registered.end());
    ASSERT_EQ(unique.size(), registered.size()) << "round " << round << ": a name twice";
    ASSERT_EQ(unique, stored) << "round " << round;
    std::set<std::string> beside;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
      beside.insert(entry.path().filename().string());
    }
    // The records and the download folder, nothing else: no file left half-written.
    beside.erase("history.old.csv");  // once the history has passed its bound
    ASSERT_EQ(beside, (std::set<std::string>{"download", "downloaded.txt", "downloaded.txt.lock",
                                             "history.csv", "inici.ini"}))
        << "round " << round;
    ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join("; ").toStdString();
  }

  TempDir deviceDir;
  std::mt19937 random_{20261216};
};

TEST_F(Soak, AutomaticRoundsUnderRandomFaultsKeepEveryFileWhole) {
  const int rounds = EnvOr("KAVOS_SOAK_ROUNDS", 1000);
  const auto limit = std::chrono::seconds(EnvOr("KAVOS_SOAK_SECONDS", 300));
  fs::create_directory(DownloadDir());
  WriteSettings(LoopbackSettings(1, "asm=1\r\nas=on\r\nDir=" + DownloadDir().string() + "/\r\n"));
  TForm1& window = CreateForm();
  ASSERT_TRUE(window.Timer1.EnabledForTests());

  const auto started = std::chrono::steady_clock::now();
  int played = 0;
  for (; played < rounds && std::chrono::steady_clock::now() - started < limit; ++played) {
    ChangeDeviceFolder(played);
    EmulatorUnderTest device(deviceDir.path(), [this](emulator::EmulatorOptions& options) {
      options.faults = RandomFaults();
      options.verbose = false;
    });
    window.Edit2->setText(QString::number(device.Port()));  // applied by the round's read
    emit window.Timer1.Tick();                              // interval 1: every tick is a round
    ExpectConsistentFiles(played);
    if (HasFatalFailure()) break;
  }
  std::printf("soak: %d rounds in %.1f s, %zu files registered\n", played,
              std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(),
              RegisteredNames().size());
  EXPECT_GT(played, 0);
}

}  // namespace
}  // namespace kavos::test
