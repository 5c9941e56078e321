// Local faults in the middle of a download run, through the real window: the download folder
// vanishing while a file comes, and the disk filling up under the second file or under the
// register. Each run stops with "Connection Error_2" (a full disk's cause in its part beside
// it), asks for no further file, and loses nothing: what was stored and registered before stays, an
// older file of the failed name stays intact, the register keeps every name it held, and no
// temporary file is left.
//
// (A folder missing before the run and a directory standing where the register goes are in
// core/test_engine_download.cpp. A write to /dev/full cannot happen: every store writes a
// fresh temporary file beside its target and renames it, so no name in the folder leads the
// bytes to a device; a link there is replaced, not followed. The file size limit below gives
// the same "Disk full" failure as a full disk.)
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "records/DownloadHistory.h"
#include "support/FormFixture.h"
#include "ui/PathLabel.h"

namespace kavos::test {
namespace {

namespace fs = std::filesystem;

class LocalFaultsTest : public FormTest {
 protected:
  void SetUp() override { fs::create_directory(dir / "dl"); }

  TForm1& CreateDownloader(ScriptedDevice& device) {
    device.Start();
    return CreateFormFor(device, "Dir=" + (dir / "dl").string() + "/\r\n");
  }

  // Every entry of `folder`, sorted.
  static std::vector<std::string> Content(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  // The files the download history tells as stored, in its order; none without a history.
  std::vector<std::string> StoredInHistory() const {
    std::vector<std::string> names;
    if (!fs::exists(dir / "history.csv")) return names;
    for (const HistoryLine& line : ParseHistory(ReadBytes(dir / "history.csv"))) {
      if (line.event == HistoryEvent::kStored) names.push_back(line.file);
    }
    return names;
  }
};

// Compares file contents without printing them whole: they may be thousands of bytes.
testing::AssertionResult SameBytes(const std::string& actual, const std::string& expected) {
  if (actual == expected) return testing::AssertionSuccess();
  const auto differs =
      std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end()).first;
  return testing::AssertionFailure()
         << actual.size() << " bytes where " << expected.size()
         << " were expected, first difference at byte " << (differs - actual.begin());
}

// The device's side of one granted download: the packets, each taken, then the end.
void ScriptFile(ScriptedDevice& device, const std::string& name,
                const std::vector<std::string>& packets) {
  device.Expect("SS_NS").Send(Response(9997)).Expect(name);
  for (std::size_t i = 0; i < packets.size(); ++i) {
    device.Send(Response(static_cast<int>(i) + 1, packets[i])).Expect("SS1");
  }
  device.Send(Response(9998));
}

// Runs `action` at the first event processing of the window that finds `condition` true. Each
// look is a posted event, which Qt runs at the next event processing, not the current one; the
// looks are bounded.
void AtEventProcessingWhen(QObject* context, const std::function<bool()>& condition,
                           const std::function<void()>& action, int looksLeft = 100'000) {
  QTimer::singleShot(0, context, [=] {
    if (condition()) {
      action();
    } else if (looksLeft > 1) {
      AtEventProcessingWhen(context, condition, action, looksLeft - 1);
    }
  });
}

TEST_F(LocalFaultsTest, DownloadFolderRemovedWhileTheSecondFileComes) {
  ScriptedDevice device;
  device.Accept();
  ScriptFile(device, "a.txt", {"first"});
  ScriptFile(device, "b.txt", {"second"});
  TForm1& window = CreateDownloader(device);
  AddEntries({"a.txt", "b.txt", "c.txt"});
  Mark({0, 1, 2});
  bool removed = false;
  AtEventProcessingWhen(
      &window, [&] { return window.State.CurrentName == "b.txt"; },
      [&] { removed = fs::remove_all(dir / "dl") > 0; });

  ClickDownload();

  EXPECT_TRUE(removed);
  EXPECT_EQ(window.StatusText(), "Connection Error_2");
  EXPECT_EQ(device.Received(), "SS_NSa.txtSS1SS_NSb.txtSS1");  // c.txt is not asked for
  EXPECT_EQ(RegisteredNames(), (std::vector<std::string>{"a.txt"}));
  EXPECT_FALSE(fs::exists(dir / "dl"));
  EXPECT_EQ(Content(dir.path()), (std::vector<std::string>{"downloaded.txt", "downloaded.txt.lock",
                                                           "history.csv", "inici.ini"}));
  EXPECT_EQ(StoredInHistory(), std::vector<std::string>{"a.txt"});
}

struct DiskFullCase {
  const char* what;
  std::string registerBefore;
  std::vector<std::string> secondFile;  // packets of b.txt
  std::string received;
  std::vector<std::string> registerAfter;  // the names the register holds after
  std::vector<std::string> inHistory;      // the files the history tells as stored
  // The status line's cause part, in the child's words; empty: not looked at here.
  std::function<std::string(const TempDir& dir)> cause;
};

// The child's exit code: 0 when the run ended as the case says, else which part did not; the
// details go to stderr, which the test shows.
int DownloadUnderFileSizeLimit(TForm1& window, ScriptedDevice& device, const DiskFullCase& c,
                               const TempDir& dir, rlim_t limit) {
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit fileSize{};
  getrlimit(RLIMIT_FSIZE, &fileSize);
  fileSize.rlim_cur = limit;
  if (setrlimit(RLIMIT_FSIZE, &fileSize) != 0) return 1;
  window.SpeedButton2->click();
  const std::string status = window.StatusText().toStdString();
  const std::string received = device.Received();
  std::fprintf(stderr, "status: %s\nreceived: %s\n", status.c_str(), received.c_str());
  if (status != "Connection Error_2") return 2;
  if (received != c.received) return 3;
  const PathLabel& causePart = window.StatusBar1->CausePartForTests();
  const std::string cause = causePart.text().toStdString();
  std::fprintf(stderr, "cause: %s\n", cause.c_str());
  if (c.cause && (causePart.isHidden() || cause != c.cause(dir))) return 4;
  return 0;
}

// The limit lets every file up to 4 KiB be written and stops any larger one, as a disk that
// has only that much room left.
TEST_F(LocalFaultsTest, DiskFillingUpMidwayKeepsWhatWasThere) {
  GTEST_FLAG_SET(death_test_style, "fast");  // the child must work on this test's folder
  constexpr rlim_t kRoomLeft = 4096;
  std::string longRegister;
  std::vector<std::string> longRegisterNames;
  for (int i = 0; i < 400; ++i) {
    longRegisterNames.push_back("photo" + std::to_string(i) + ".jpg");
    longRegister += longRegisterNames.back() + "\r\n";
  }
  const std::string packet(1000, 'b');
  const DiskFullCase cases[] = {
      {"the second file does not fit",
       "x.txt\r\n",
       {packet, packet, packet, packet, packet},
       "SS_NSa.txtSS1SS_NSb.txtSS1SS1SS1SS1SS1",
       {"x.txt", "a.txt"},
       {"a.txt"},
       [](const TempDir& dir) { return "disk je plný: " + (dir / "dl").string() + "/"; }},
      {"the register does not fit",
       longRegister,
       {packet},
       "SS_NSa.txtSS1",
       longRegisterNames,
       {},
       {}},
  };
  for (const DiskFullCase& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir / "dl");
    fs::create_directory(dir / "dl");
    WriteBytes(dir / "downloaded.txt", c.registerBefore);
    WriteBytes(dir / "dl" / "b.txt", "older b");
    fs::remove(dir / "history.csv");

    // The device, its thread and the window all live in the child.
    EXPECT_EXIT(
        {
          ScriptedDevice device;
          device.Accept();
          ScriptFile(device, "a.txt", {"first"});
          ScriptFile(device, "b.txt", c.secondFile);
          TForm1& window = CreateDownloader(device);
          AddEntries({"a.txt", "b.txt", "c.txt"});
          Mark({0, 1, 2});
          std::_Exit(DownloadUnderFileSizeLimit(window, device, c, dir, kRoomLeft));
        },
        testing::ExitedWithCode(0), "");

    EXPECT_TRUE(SameBytes(ReadBytes(dir / "dl" / "a.txt"), "first"));
    EXPECT_TRUE(SameBytes(ReadBytes(dir / "dl" / "b.txt"), "older b"));
    EXPECT_EQ(RegisteredNames(), c.registerAfter);
    EXPECT_EQ(Content(dir / "dl"), (std::vector<std::string>{"a.txt", "b.txt"}));
    std::vector<std::string> records = Content(dir.path());
    std::erase(records, "downloaded.txt.lock");  // left by the register's additions, if any
    // A file stored is in the history; a file whose name could not be registered is not.
    if (!c.inHistory.empty()) std::erase(records, "history.csv");
    EXPECT_EQ(records, (std::vector<std::string>{"dl", "downloaded.txt", "inici.ini"}));
    EXPECT_EQ(StoredInHistory(), c.inHistory);
  }
}

}  // namespace
}  // namespace kavos::test
