// Whole rounds of the real window against the device emulator: read the disk,
// mark the files not yet downloaded, download them, delete two, read again;
// once as it should go and once with each of the emulator's faults. After
// every round the local files must be consistent, however the round went.
#include <QComboBox>
#include <QToolButton>
#include <map>
#include <set>

#include "common/ByteFiles.h"
#include "records/DownloadHistory.h"
#include "support/EmulatorUnderTest.h"
#include "support/FormFixture.h"

namespace kavos::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string Pattern(std::size_t size, char first) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(first + i % 23);
  return bytes;
}

// The device's files at the start. With packets of 1,024 bytes "alpha.txt"
// takes three (the last one short), "gamma.dat" exactly one, "empty.txt" none.
// "notes.text" and "sub.dir" are not listed.
const std::map<std::string, std::string>& DeviceFiles() {
  static const std::map<std::string, std::string> files = {
      {"alpha.txt", Pattern(2500, 'a')},
      {"beta.csv", "name;size\r\nbeta;17\r\n"},
      {"empty.txt", ""},
      {"gamma.dat", Pattern(1024, 'A')},
      {"notes.text", "left out"},
  };
  return files;
}

const std::string kReadFour = "Disk KAVOS načten OK, 4 souborů.";
const std::string kReadTwo = "Disk KAVOS načten OK, 2 souborů.";
const std::string kDownloaded = "Všechny označené soubory staženy OK.";

// The texts a round shows and the files it leaves.
struct Outcome {
  std::string afterRead = kReadFour;
  std::string afterDownload = kDownloaded;
  std::set<std::string> downloaded = {"alpha.txt", "beta.csv", "gamma.dat"};
  std::string afterDelete = kReadTwo;  // a successful delete reads the disk again
  std::set<std::string> onDevice = {"beta.csv", "gamma.dat", "notes.text"};
  std::string afterReadAgain = kReadTwo;
};

class RoundTest : public FormTest {
 protected:
  RoundTest() {
    fs::create_directory(deviceDir / "sub.dir");
    for (const auto& [name, bytes] : DeviceFiles()) WriteBytes(deviceDir / name, bytes);
    fs::create_directory(DownloadDir());
  }

  fs::path DownloadDir() const { return dir / "download"; }

  // The emulator keeps real time: a silent packet costs a real time-out, kept short.
  void CreateFormFor(uint16_t port) {
    WriteSettings(LoopbackSettings(port, "Dir=" + DownloadDir().string() + "/\r\n"));
    CreateForm().IdTCPClient1.ReadTimeout = std::chrono::milliseconds(400);
  }

  std::string StatusNow() const { return form->StatusText().toStdString(); }

  // Marks exactly the entries of these files.
  void MarkOnly(const std::set<std::string>& names) {
    ChooseMarking(Marking::kNone);
    std::vector<std::string> entries = Entries();
    for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
      for (const std::string& name : names) {
        if (entries[i].starts_with(name)) form->CheckListBox1->Entries().SetMarked(i, true);
      }
    }
  }

  // Runs the round, checking the local files after the download and at the end.
  Outcome PlayRound() {
    Outcome seen;
    ClickRead();
    seen.afterRead = StatusNow();
    ChooseMarking(Marking::kNotDownloaded);
    ClickDownload();
    seen.afterDownload = StatusNow();
    ExpectConsistentFiles();
    seen.downloaded = Registered();
    MarkOnly({"alpha.txt", "empty.txt"});
    dialogs.confirm = true;
    ClickDelete();
    seen.afterDelete = StatusNow();
    ClickRead();
    seen.afterReadAgain = StatusNow();
    ExpectConsistentFiles();
    seen.onDevice = FilesIn(deviceDir.path());
    return seen;
  }

  std::set<std::string> Registered() const {
    std::set<std::string> names;
    for (const std::string& name : RegisteredNames()) {
      EXPECT_TRUE(names.insert(name).second) << "registered twice";
    }
    return names;
  }

  static std::set<std::string> FilesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (entry.is_regular_file()) names.insert(entry.path().filename().string());
    }
    return names;
  }

  // Whatever happened: the download folder holds only complete files with
  // the device's bytes and no temporary leftovers, the register names exactly
  // those files, nothing else was written beside the settings and the
  // register, and the device's files kept their bytes.
  void ExpectConsistentFiles() {
    for (const auto& entry : fs::directory_iterator(DownloadDir())) {
      const std::string name = entry.path().filename().string();
      EXPECT_FALSE(IsTemporaryFileName(name)) << name;
      ASSERT_TRUE(DeviceFiles().contains(name)) << "not a device file: " << name;
      EXPECT_EQ(ReadBytes(entry.path()), DeviceFiles().at(name)) << "incomplete: " << name;
    }
    EXPECT_EQ(Registered(), FilesIn(DownloadDir()));
    std::set<std::string> besideSettings;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
      besideSettings.insert(entry.path().filename().string());
    }
    besideSettings.erase("downloaded.txt.lock");  // left by the register's additions
    // The history tells each file stored, once: exactly the registered ones.
    if (besideSettings.erase("history.csv") > 0) {
      std::multiset<std::string> stored;
      for (const HistoryLine& line : ParseHistory(ReadBytes(dir / "history.csv"))) {
        if (line.event == HistoryEvent::kStored) stored.insert(line.file);
      }
      const std::set<std::string> registered = Registered();
      EXPECT_EQ(stored, std::multiset<std::string>(registered.begin(), registered.end()));
    } else {
      EXPECT_TRUE(Registered().empty());
    }
    EXPECT_EQ(besideSettings, (std::set<std::string>{"download", "downloaded.txt", "inici.ini"}));
    for (const std::string& name : FilesIn(deviceDir.path())) {
      EXPECT_EQ(ReadBytes(deviceDir / name), DeviceFiles().at(name))
          << "device file changed: " << name;
    }
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join("; ").toStdString();
  }

  TempDir deviceDir;
};

void ExpectOutcome(const Outcome& seen, const Outcome& expected) {
  EXPECT_EQ(seen.afterRead, expected.afterRead);
  EXPECT_EQ(seen.afterDownload, expected.afterDownload);
  EXPECT_EQ(seen.downloaded, expected.downloaded);
  EXPECT_EQ(seen.afterDelete, expected.afterDelete);
  EXPECT_EQ(seen.onDevice, expected.onDevice);
  EXPECT_EQ(seen.afterReadAgain, expected.afterReadAgain);
}

// ------------------------------------------------------------ fixed faults

struct FaultCase {
  const char* name;
  EmulatorUnderTest::Adjust adjust;
  Outcome expected;
};

Outcome Expect(const std::function<void(Outcome&)>& change) {
  Outcome outcome;
  if (change) change(outcome);
  return outcome;
}

const std::set<std::string> kAllOnDevice = {"alpha.txt", "beta.csv", "empty.txt", "gamma.dat",
                                            "notes.text"};

// Faults the client rides out end as a round without them. Packet 2 is the
// middle packet of "alpha.txt".
const FaultCase kFaultCases[] = {
    {"NoFault", nullptr, Outcome{}},
    {"Delay", [](auto& o) { o.faults.delay = 30ms; }, Outcome{}},
    {"DuplicatePacket", [](auto& o) { o.faults.duplicatePacket = 2; }, Outcome{}},
    {"SilentPacket", [](auto& o) { o.faults.silentPacket = 2; }, Outcome{}},
    {"MalformedPacket", [](auto& o) { o.faults.malformedPacket = 2; }, Outcome{}},
    {"OversizedPacket", [](auto& o) { o.faults.oversizedPacket = 2; }, Outcome{}},
    {"FaultsOnTheLastPacket",
     [](auto& o) {
       o.faults.silentPacket = 3;
       o.faults.malformedPacket = 3;
       o.faults.oversizedPacket = 3;
     },
     Outcome{}},
    // The list takes five responses; the download's sixth, the go-ahead for
    // "beta.csv", is the last: "alpha.txt" is complete, "beta.csv" never comes.
    {"CloseAfterSixResponses", [](auto& o) { o.faults.closeAfter = 6; }, Expect([](Outcome& e) {
       e.afterDownload = "Connection Error_2";
       e.downloaded = {"alpha.txt"};
     })},
    {"RefuseDownload", [](auto& o) { o.faults.refuseDownload = "Stahování zakázáno"; },
     Expect([](Outcome& e) {
       e.afterDownload = "Stahování zakázáno";
       e.downloaded = {};
     })},
    {"RefuseDelete", [](auto& o) { o.faults.refuseDelete = "Mazání zakázáno"; },
     Expect([](Outcome& e) {
       e.afterDelete = "Mazání zakázáno";
       e.onDevice = kAllOnDevice;
       e.afterReadAgain = kReadFour;
     })},
    // With no list there is nothing to download or delete.
    {"RefuseList", [](auto& o) { o.faults.refuseList = "Seznam nedostupný"; },
     Expect([](Outcome& e) {
       e.afterRead = e.afterDownload = e.afterDelete = e.afterReadAgain = "Seznam nedostupný";
       e.downloaded = {};
       e.onDevice = kAllOnDevice;
     })},
};

void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }

class FaultRound : public RoundTest, public testing::WithParamInterface<FaultCase> {};

TEST_P(FaultRound, EndsAsExpectedWithConsistentFiles) {
  EmulatorUnderTest device(deviceDir.path(), GetParam().adjust);
  CreateFormFor(device.Port());
  ExpectOutcome(PlayRound(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Emulator, FaultRound, testing::ValuesIn(kFaultCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------ random faults

// Whatever random faults do to the round, the local files stay consistent
// (PlayRound checks them after the download and at the end). Each seed
// repeats its case exactly, so a failure can be run again.
class RandomFaultRound : public RoundTest, public testing::WithParamInterface<uint32_t> {};

TEST_P(RandomFaultRound, LeavesConsistentFiles) {
  EmulatorUnderTest device(deviceDir.path(), [](emulator::EmulatorOptions& o) {
    o.faults.seed = GetParam();
    o.faults.faultRate = 0.1;
  });
  CreateFormFor(device.Port());
  PlayRound();
}

INSTANTIATE_TEST_SUITE_P(Emulator, RandomFaultRound, testing::Range(1u, 13u));

// ------------------------------------------------------------ failed downloads

// A download that fails ends the run: neither the failed file nor any after
// it is stored or registered.
struct FailedDownload {
  const char* name;
  std::function<void(const fs::path& deviceDir)> betweenReadAndDownload;
  const char* status;
};

const FailedDownload kFailedDownloads[] = {
    // The emulator serves it; the client holds at most 1,000,000 bytes.
    {"FileOverTheClientsLimit",
     [](const fs::path& device) { WriteBytes(device / "alpha.txt", Pattern(1'000'001, 'z')); },
     "Chyba při stahování souboru alpha.txt"},
    {"FileGoneFromTheDevice", [](const fs::path& device) { fs::remove(device / "alpha.txt"); },
     "Chyba při stahování souboru alpha.txt"},
};

void PrintTo(const FailedDownload& c, std::ostream* out) { *out << c.name; }

class FailedDownloadTest : public RoundTest, public testing::WithParamInterface<FailedDownload> {};

TEST_P(FailedDownloadTest, LeavesNoTraceAndEndsTheRun) {
  EmulatorUnderTest device(deviceDir.path());
  CreateFormFor(device.Port());
  ClickRead();
  GetParam().betweenReadAndDownload(deviceDir.path());
  ChooseMarking(Marking::kNotDownloaded);
  ClickDownload();
  EXPECT_EQ(StatusNow(), GetParam().status);
  EXPECT_EQ(Registered(), std::set<std::string>{});
  EXPECT_TRUE(fs::is_empty(DownloadDir()));
  EXPECT_TRUE(dialogs.errors.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Emulator, FailedDownloadTest, testing::ValuesIn(kFailedDownloads),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kavos::test
