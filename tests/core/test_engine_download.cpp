// Downloading the marked entries through the engine alone: the packet rules of a run, the
// device's answers, the timer, and storing each file, asserted on the wire bytes, the files,
// the register and what the host was told.
#include <algorithm>
#include <deque>

#include "support/DeviceScripts.h"
#include "support/EngineFixture.h"

namespace kavos::test {
namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;

const std::string kMalformed = "xx..0001";  // a header the client rejects: a failed read

class EngineDownload : public EngineTest {
 protected:
  // Downloads go to dl/ of the test's folder; the register is read, as a program starts.
  void SetUp() override {
    std::filesystem::create_directory(dir / "dl");
    state.DownloadDir = (dir / "dl").string() + "/";
    state.Downloaded.Load();
  }
  std::filesystem::path Downloaded(const std::string& name) const { return dir / "dl" / name; }
  std::string File(const std::string& name) const { return ReadBytes(Downloaded(name)); }
  bool Stored(const std::string& name) const { return std::filesystem::exists(Downloaded(name)); }
  // Nothing but complete files in dl/: no temporary file left behind.
  std::vector<std::string> FolderContent() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir / "dl")) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  // A fresh dl/ and host for the next row of a table.
  void NextRow() {
    std::filesystem::remove_all(dir / "dl");
    std::filesystem::create_directory(dir / "dl");
    host.statuses.clear();
    host.packets.clear();
  }
};

TEST_F(EngineDownload, PacketOrderRules) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> script;
    std::string file;  // empty: nothing stored, and the run failed
  };
  const Case cases[] = {
      {"1 then 3", {{Response(1, "a"), "SS1"}, {Response(3, "c"), ""}}, ""},
      {"1, 2, 1",
       {{Response(1, "a"), "SS1"}, {Response(2, "b"), "SS1"}, {Response(1, "a"), ""}},
       ""},
      {"error packet", {{Response(1, "a"), "SS1"}, {Response(9999, "why"), ""}}, ""},
      {"0 first",
       {{Response(0, "zero"), "SS1"}, {Response(1, "one"), "SS1"}, {Response(9998), ""}},
       "zeroone"},
      {"empty packet",
       {{Response(1), "SS1"}, {Response(2, "b"), "SS1"}, {Response(9998, "xx"), ""}},
       "b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NextRow();
    ScriptedDevice device;
    device.Accept();
    ScriptFile(device, "f.txt", c.script);
    PointAt(device);
    WriteBytes(Downloaded("f.txt"), "older");
    Fill({"f.txt"}, {0});

    engine.DownloadMarked();

    if (c.file.empty()) {
      EXPECT_EQ(Shown(host.Last()), (ShownStatus{StatusKind::kDownloadFailed, "f.txt"}));
      EXPECT_EQ(File("f.txt"), "older");
      EXPECT_TRUE(RegisteredNames().empty());
    } else {
      EXPECT_EQ(Shown(host.Last()), ShownStatus{StatusKind::kAllDownloaded});
      EXPECT_EQ(File("f.txt"), c.file);
    }
    EXPECT_EQ(FolderContent(), std::vector<std::string>({"f.txt"}));
    device.Received();
  }
}

TEST_F(EngineDownload, PacketNumber9997IsAnOrdinaryPacket) {
  ScriptedDevice device;
  device.Accept();
  std::vector<std::pair<std::string, std::string>> script;
  for (int packet = 1; packet <= 9997; ++packet) {
    script.push_back({Response(packet, packet == 9997 ? "last" : ""), "SS1"});
  }
  script.push_back({Response(9998), ""});
  ScriptFile(device, "n.txt", script);
  PointAt(device);
  Fill({"n.txt"}, {0});

  engine.DownloadMarked();

  EXPECT_EQ(File("n.txt"), "last");
  ASSERT_EQ(host.packets.size(), 9997u);
  EXPECT_EQ(host.packets.back(), 9997);
}

// Four failed reads per file: three "SS0", and the fourth ends the run. A
// taken packet gives none back; the next file starts with four again.
TEST_F(EngineDownload, ReadBudgetBelongsToTheFile) {
  ScriptedDevice device;
  device.Accept();
  ScriptFile(device, "a.txt",
             {{kMalformed, "SS0"},
              {Response(1, "a"), "SS1"},
              {kMalformed, "SS0"},
              {Response(2, "b"), "SS1"},
              {kMalformed, "SS0"},
              {Response(9998), ""}});
  ScriptFile(device, "b.txt",
             {{kMalformed, "SS0"}, {kMalformed, "SS0"}, {kMalformed, "SS0"}, {kMalformed, ""}});
  PointAt(device);
  Fill({"a.txt", "b.txt", "c.txt"}, {0, 1, 2});

  engine.DownloadMarked();

  EXPECT_EQ(device.Received(),
            "SS_NSa.txtSS0SS1SS0SS1SS0"
            "SS_NSb.txtSS0SS0SS0");
  EXPECT_EQ(File("a.txt"), "ab");
  EXPECT_EQ(Shown(host.Last()), (ShownStatus{StatusKind::kDownloadFailed, "b.txt"}));
  EXPECT_EQ(RegisteredNames(), (std::vector<std::string>{"a.txt"}));
}

// A silent device costs one read per time-out.
TEST_F(EngineDownload, SilentPacketIsAskedForAgain) {
  ScriptedDevice device;
  device.Accept();
  ScriptFile(device, "a.txt", {});
  device.SilentUntilTimeOut().Expect("SS0").Send(Response(1, "late"));
  device.Expect("SS1").Send(Response(9998));
  PointAt(device);
  Fill({"a.txt"}, {0});

  engine.DownloadMarked();

  EXPECT_EQ(device.Received(), "SS_NSa.txtSS0SS1");
  EXPECT_EQ(File("a.txt"), "late");
}

// The engine's connection to a scripted device, except that it tells after each read time-out
// whether the device has acknowledged the last command as a row of a table says, in turn (then
// acknowledged, as on loopback): a device behind a link that drops every frame for a while,
// whose late response the scripted device sends after the time-out.
class AcknowledgedInTurn : public Connection {
 public:
  AcknowledgedInTurn(TcpClient& client, std::deque<bool> answers)
      : client_(client), answers_(std::move(answers)) {}

  void Connect(std::chrono::milliseconds timeout) override { client_.Connect(timeout); }
  void Disconnect() override { client_.Disconnect(); }
  void Write(std::string_view bytes) override { client_.Write(bytes); }
  void ReadExact(char* dest, std::size_t n) override { client_.ReadExact(dest, n); }
  bool LastWriteAcknowledged() override {
    if (answers_.empty()) return true;
    const bool answer = answers_.front();
    answers_.pop_front();
    return answer;
  }

 private:
  TcpClient& client_;
  std::deque<bool> answers_;
};

// A dropout after packet 1 of f.txt and its "SS1": the response to it comes late, or never.
// Whatever the timing, no command goes out while the last one is on its way, a response is read
// for every command, and the next file is asked for in step; a dropout that outlasts the file's
// four reads ends the run as the device's silence, never as a refusal or a skip.
TEST_F(EngineDownload, DropoutKeepsTheExchangeInStep) {
  struct Case {
    const char* timing;
    std::deque<bool> acknowledged;                    // at each read time-out, in turn
    std::function<void(ScriptedDevice&)> afterFirst;  // the device after packet 1's "SS1"
    std::string wire;                                 // all the client wrote
    std::string file;                                 // f.txt; empty: the run failed in it
  };
  const auto late = [](ScriptedDevice& d, int timeOuts) {
    for (int i = 0; i < timeOuts; ++i) d.SilentUntilTimeOut();
  };
  const Case cases[] = {
      {"late, before any SS0: the SS1 was still on its way",
       {false},
       [&](ScriptedDevice& d) {
         late(d, 1);
         d.Send(Response(2, "b")).Expect("SS1").Send(Response(9998));
       },
       "SS_NSf.txtSS1SS1SS_NSg.txtSS1",
       "ab"},
      {"late, after an SS0 that waited for the SS1's acknowledgement",
       {false, true},
       [&](ScriptedDevice& d) {
         late(d, 2);
         d.Expect("SS0").Send(Response(2, "b")).Send(Response(2, "B"));
         d.Expect("SS1").Send(Response(9998));
       },
       "SS_NSf.txtSS1SS0SS1SS_NSg.txtSS1",
       "aB"},
      {"the file's end late, after an SS0",
       {true},
       [&](ScriptedDevice& d) {
         late(d, 1);
         d.Expect("SS0").Send(Response(9998)).Send(Response(9998));
       },
       "SS_NSf.txtSS1SS0SS_NSg.txtSS1",
       "a"},
      {"never: the device dropped the SS1 and answers the SS0 alone",
       {true},
       [&](ScriptedDevice& d) {
         late(d, 1);
         d.Expect("SS0").Send(Response(2, "b"));
         late(d, 1);  // the client waits for an answer to the SS1 that does not come
         d.Expect("SS1").Send(Response(9998));
       },
       "SS_NSf.txtSS1SS0SS1SS_NSg.txtSS1",
       "ab"},
      {"never: the dropout outlasts the file's four reads",
       {false, false, false, false},
       [](ScriptedDevice&) {},  // silent to the end
       "SS_NSf.txtSS1",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.timing);
    NextRow();
    host.fileResults.clear();
    ScriptedDevice device;
    device.Accept();
    ScriptFile(device, "f.txt", {{Response(1, "a"), "SS1"}});
    c.afterFirst(device);
    if (!c.file.empty())
      ScriptFile(device, "g.txt", {{Response(1, "g"), "SS1"}, {Response(9998), ""}});
    PointAt(device);
    Fill({"f.txt", "g.txt"}, {0, 1});
    AcknowledgedInTurn connection(client, c.acknowledged);
    Engine overDropouts(connection, state, list, host, host);

    const Outcome outcome = overDropouts.DownloadMarked();

    EXPECT_EQ(device.Received(), c.wire);
    if (c.file.empty()) {
      EXPECT_EQ(outcome.failure, Failure::kConnection);
      EXPECT_EQ(outcome.reason, Reason::kSilent);
      EXPECT_EQ(Ended(host.fileResults), (std::vector<EndedFile>{{FileEnd::kFailed, "f.txt"}}));
      EXPECT_TRUE(FolderContent().empty());
    } else {
      EXPECT_TRUE(outcome.ok());
      EXPECT_EQ(outcome.filesSkipped, 0u);
      EXPECT_EQ(File("f.txt"), c.file);
      EXPECT_EQ(File("g.txt"), "g");
    }
  }
}

// An unattended run sets aside a file the device refuses while the answer to an asking again is
// still owed: that answer would be read as the next file's, so the next file gets a connection
// of its own.
TEST_F(EngineDownload, RefusalSetAsideWithAnAnswerOwedOpensANewConnection) {
  ScriptedDevice device;
  device.Accept();
  ScriptFile(device, "f.txt", {{Response(1, "a"), "SS1"}});
  device.SilentUntilTimeOut();
  device.Expect("SS0").Send(Response(9999, "Ne"));  // the late answer to the SS1
  device.Accept();
  ScriptFile(device, "g.txt", {{Response(1, "g"), "SS1"}, {Response(9998), ""}});
  PointAt(device);
  Fill({"f.txt", "g.txt"}, {0, 1});
  AcknowledgedInTurn connection(client, {true});
  Engine overDropouts(connection, state, list, host, host);

  const Outcome outcome = overDropouts.DownloadMarked(FileFaults::kSetAside);

  EXPECT_EQ(device.Received(), "SS_NSf.txtSS1SS0SS_NSg.txtSS1");
  EXPECT_EQ(device.Connections(), 2);
  EXPECT_TRUE(outcome.ok());
  ASSERT_EQ(outcome.setAside.size(), 1u);
  EXPECT_EQ(outcome.setAside[0].name, "f.txt");
  EXPECT_EQ(File("g.txt"), "g");
  EXPECT_FALSE(Stored("f.txt"));
}

// Answers to "SS_NS": go ahead, skip the entry (end or any other code), or refuse.
TEST_F(EngineDownload, AnswersToTheAnnouncement) {
  ScriptedDevice device;
  device.Accept();
  device.Expect("SS_NS").Send(Response(9998, "skip"));
  device.Expect("SS_NS").Send(Response(42));
  ScriptFile(device, "c.txt", {{Response(9998), ""}});  // a file of zero bytes
  ScriptFile(device, "d.txt", {{Response(1, "d"), "SS1"}, {Response(9998), ""}});
  device.Expect("SS_NS").Send(Response(9999,
                                       "Soubor zam\xe8"
                                       "en"));
  PointAt(device);
  WriteBytes(Downloaded("c.txt"), "old c");
  Fill({"a.txt", "b.txt", "c.txt", "d.txt", "e.txt", "f.txt"}, {0, 1, 2, 3, 4, 5});

  engine.DownloadMarked();

  EXPECT_EQ(device.Received(), "SS_NSSS_NSSS_NSc.txtSS_NSd.txtSS1SS_NS");
  EXPECT_EQ(Shown(host.Last()), (ShownStatus{StatusKind::kDeviceText,
                                             "Soubor zam\xe8"
                                             "en"}));
  EXPECT_EQ(File("c.txt"), "old c");  // zero bytes: neither written nor registered
  EXPECT_EQ(RegisteredNames(), (std::vector<std::string>{"d.txt"}));
}

TEST_F(EngineDownload, SkippedEntriesStillEndInSuccess) {
  ScriptedDevice device;
  device.Accept().Expect("SS_NS").Send(Response(9998));
  PointAt(device);
  Fill({"a.txt", "b.txt"}, {1});

  engine.DownloadMarked();

  EXPECT_EQ(device.Received(), "SS_NS");
  EXPECT_EQ(Shown(host.Last()), ShownStatus{StatusKind::kAllDownloaded});
}

// A file that ends before any byte is neither stored nor registered; the run goes on to the
// next file and ends in success, and the outcome and the host both count it.
TEST_F(EngineDownload, EmptyFileIsSkippedAndCounted) {
  ScriptedDevice device;
  device.Accept();
  ScriptFile(device, "empty.dat", {{Response(9998), ""}});
  ScriptFile(device, "b.txt", {{Response(1, "b"), "SS1"}, {Response(9998), ""}});
  PointAt(device);
  Fill({"empty.dat", "b.txt"}, {0, 1});

  const Outcome outcome = engine.DownloadMarked();

  EXPECT_TRUE(outcome.ok());
  EXPECT_EQ(outcome.emptyFilesSkipped, 1u);
  EXPECT_EQ(outcome.filesStored, 1u);
  EXPECT_EQ(host.emptyFilesSkipped, 1);
  EXPECT_EQ(FolderContent(), std::vector<std::string>({"b.txt"}));
  EXPECT_EQ(RegisteredNames(), (std::vector<std::string>{"b.txt"}));
  EXPECT_EQ(Shown(host.Last()), ShownStatus{StatusKind::kAllDownloaded});
  device.Received();
}

// Each file's end is told to the host once, in order: stored (once registered), skipped with
// the device's code, empty, refused with the device's text, failed; a file the run never came
// to is not told.
TEST_F(EngineDownload, TellsEachFilesEnd) {
  struct Case {
    const char* what;
    std::function<void(ScriptedDevice&)> script;  // after a.txt has been stored
    std::vector<EndedFile> after;                 // the ends after a.txt's
    bool registerWritable = true;
  };
  const Case cases[] = {
      {"skipped, empty, then refused when asked",
       [](ScriptedDevice& d) {
         d.Expect("SS_NS").Send(Response(9998));
         ScriptFile(d, "e.dat", {{Response(9998), ""}});
         d.Expect("SS_NS").Send(Response(9999, "Ne"));
       },
       {{FileEnd::kSkipped, "b.txt", "9998"},
        {FileEnd::kEmpty, "e.dat"},
        {FileEnd::kRefused, "r.txt", "Ne"}}},
      {"refused in the transfer",
       [](ScriptedDevice& d) {
         ScriptFile(d, "b.txt", {{Response(9999, "Chyba"), ""}});
       },
       {{FileEnd::kRefused, "b.txt", "Chyba"}}},
      {"the device closes in the transfer",
       [](ScriptedDevice& d) {
         ScriptFile(d, "b.txt", {{Response(1, "b"), "SS1"}});
         d.Close();
       },
       {{FileEnd::kFailed, "b.txt"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NextRow();
    host.fileResults.clear();
    ScriptedDevice device;
    device.Accept();
    ScriptFile(device, "a.txt", {{Response(1, "a"), "SS1"}, {Response(9998), ""}});
    c.script(device);
    PointAt(device);
    Fill({"a.txt", "b.txt", "e.dat", "r.txt", "x.txt"}, {0, 1, 2, 3, 4});

    engine.DownloadMarked();

    std::vector<EndedFile> expected = {{FileEnd::kStored, "a.txt"}};
    expected.insert(expected.end(), c.after.begin(), c.after.end());
    EXPECT_EQ(Ended(host.fileResults), expected);
    ASSERT_FALSE(host.fileResults.empty());
    EXPECT_EQ(host.fileResults[0].path, Downloaded("a.txt"));
    EXPECT_EQ(host.fileResults[0].bytes, 1u);
    if (expected.back().end == FileEnd::kFailed) {
      EXPECT_NE(host.fileResults.back().cause, "");
    }
    device.Received();
  }
}

// A file in place whose name cannot be registered ends once, as failed.
TEST_F(EngineDownload, FileWhoseNameIsNotRegisteredEndsAsFailed) {
  ScriptedDevice device;
  device.Accept();
  ScriptFile(device, "a.txt", {{Response(1, "a"), "SS1"}, {Response(9998), ""}});
  PointAt(device);
  std::filesystem::remove(dir / "downloaded.txt");
  std::filesystem::create_directory(dir / "downloaded.txt");
  Fill({"a.txt", "b.txt"}, {0, 1});

  engine.DownloadMarked();

  EXPECT_EQ(Ended(host.fileResults), (std::vector<EndedFile>{{FileEnd::kFailed, "a.txt"}}));
}

TEST_F(EngineDownload, NothingMarkedConnectsAndCloses) {
  ScriptedDevice device;
  device.Accept();
  PointAt(device);
  Fill({"a.txt"});

  engine.DownloadMarked();

  EXPECT_EQ(device.Received(), "");
  EXPECT_EQ(device.Connections(), 1);
  EXPECT_TRUE(host.statuses.empty());
}

// No connect, no status, and the timer left off although automatic downloading is on.
TEST_F(EngineDownload, EmptyListDoesNothingAtAll) {
  PointAtUnusedPort();
  host.automatic = true;

  engine.DownloadMarked();

  EXPECT_TRUE(host.statuses.empty());
  EXPECT_FALSE(host.timerOn);
}

// Every ending but the empty list closes the connection and switches the
// timer on when automatic downloading is on, failures included.
TEST_F(EngineDownload, TimerRunsAgainAfterEveryEndingWhenTicked) {
  for (bool ticked : {false, true}) {
    SCOPED_TRACE(ticked ? "automatic" : "by hand");
    NextRow();
    ScriptedDevice device;
    device.Accept();
    ScriptFile(device, "a.txt", {{Response(5, "x"), ""}});
    PointAt(device);
    host.automatic = ticked;
    host.timerOn = false;
    Fill({"a.txt"}, {0});

    engine.DownloadMarked();

    EXPECT_EQ(Shown(host.Last()), (ShownStatus{StatusKind::kDownloadFailed, "a.txt"}));
    EXPECT_EQ(host.timerOn, ticked);
    EXPECT_FALSE(client.Connected());
  }
}

TEST_F(EngineDownload, MissingDownloadDirectoryStopsTheRun) {
  ScriptedDevice device;
  device.Accept();
  ScriptFile(device, "a.txt", {{Response(1, "a"), "SS1"}, {Response(9998), ""}});
  PointAt(device);
  std::filesystem::remove_all(dir / "dl");
  Fill({"a.txt", "b.txt"}, {0, 1});

  engine.DownloadMarked();

  EXPECT_EQ(device.Received(), "SS_NSa.txtSS1");  // b.txt is not tried
  EXPECT_EQ(Shown(host.Last()), ConnectionError(ConnectionErrorPlace::kDownloadingError));
  EXPECT_TRUE(RegisteredNames().empty());
  EXPECT_FALSE(std::filesystem::exists(dir / "dl"));
}

// The file is in place before its name is registered; a register that cannot
// be written stops the run, and the file stays.
TEST_F(EngineDownload, UnwritableRegisterStopsTheRunAfterTheFile) {
  ScriptedDevice device;
  device.Accept();
  ScriptFile(device, "a.txt", {{Response(1, "a"), "SS1"}, {Response(9998), ""}});
  PointAt(device);
  std::filesystem::remove(dir / "downloaded.txt");
  std::filesystem::create_directory(dir / "downloaded.txt");
  Fill({"a.txt", "b.txt"}, {0, 1});

  engine.DownloadMarked();

  EXPECT_EQ(Shown(host.Last()), ConnectionError(ConnectionErrorPlace::kDownloadingError));
  EXPECT_EQ(File("a.txt"), "a");
  EXPECT_TRUE(std::filesystem::is_directory(dir / "downloaded.txt"));
}

// Names that could leave the folder are refused before anything is written.
TEST_F(EngineDownload, NamesThatAreNotPlainAreRefused) {
  for (const std::string& name : {"../x"s, "sub/x.txt"s, "c:x.txt"s, "a\\b.txt"s, ".."s}) {
    SCOPED_TRACE(name);
    NextRow();
    ScriptedDevice device;
    device.Accept();
    ScriptFile(device, name, {{Response(1, "evil"), "SS1"}, {Response(9998), ""}});
    PointAt(device);
    Fill({name}, {0});

    engine.DownloadMarked();

    EXPECT_EQ(Shown(host.Last()), ConnectionError(ConnectionErrorPlace::kDownloadingError));
    EXPECT_TRUE(FolderContent().empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "x"));
    EXPECT_TRUE(RegisteredNames().empty());
    device.Received();
  }
}

// A symbolic link under the file's name is replaced, never followed.
TEST_F(EngineDownload, SymbolicLinkInTheFolderIsReplaced) {
  ScriptedDevice device;
  device.Accept();
  ScriptFile(device, "a.txt", {{Response(1, "new"), "SS1"}, {Response(9998), ""}});
  PointAt(device);
  WriteBytes(dir / "outside.txt", "keep");
  if (!MakeSymlink(dir / "outside.txt", Downloaded("a.txt"))) {
    GTEST_SKIP() << "no symbolic links here (MakeSymlink)";
  }
  Fill({"a.txt"}, {0});

  engine.DownloadMarked();

  EXPECT_FALSE(std::filesystem::is_symlink(Downloaded("a.txt")));
  EXPECT_EQ(File("a.txt"), "new");
  EXPECT_EQ(ReadBytes(dir / "outside.txt"), "keep");
}

// A file larger than the buffer ends the run without writing past it.
TEST_F(EngineDownload, FileBeyondTheBufferEndsTheRun) {
  const std::string packet(1000, 'p');
  ScriptedDevice device;
  device.Accept();
  std::vector<std::pair<std::string, std::string>> script;
  for (int number = 1; number <= 1000; ++number)
    script.push_back({Response(number, packet), "SS1"});
  script.push_back({Response(1001, "x"), ""});
  ScriptFile(device, "big.bin", script);
  PointAt(device);
  Fill({"big.bin"}, {0});

  engine.DownloadMarked();

  EXPECT_EQ(Shown(host.Last()), (ShownStatus{StatusKind::kDownloadFailed, "big.bin"}));
  EXPECT_EQ(state.FileLength, 1'000'000u);
  EXPECT_FALSE(Stored("big.bin"));
}

}  // namespace
}  // namespace kavos::test
