// An unattended download sets aside a file that fails for a reason of its own (a name this disk
// cannot hold, a size beyond the client's buffer, the device's refusal) and goes on with the
// next; what is known before asking is never asked for. A run started by a person still ends at
// the first failure.
#include "support/DeviceScripts.h"
#include "support/EngineFixture.h"

namespace kavos::test {
namespace {

class EngineSetAside : public EngineTest {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(dir / "dl");
    state.DownloadDir = (dir / "dl").string() + "/";
    state.Downloaded.Load();
  }
  bool Stored(const std::string& name) const { return std::filesystem::exists(dir / "dl" / name); }
  // ListWithUnstorableFiles, all marked.
  void FillFaultyList() {
    list.Clear();
    for (const std::string& entry : ListWithUnstorableFiles()) list.Append(entry);
    list.MarkEach([](const std::string&) { return true; });
  }
  std::vector<FileEnd> Ends() const {
    std::vector<FileEnd> ends;
    for (const FileResult& result : host.fileResults) ends.push_back(result.end);
    return ends;
  }
};

TEST_F(EngineSetAside, NoFileHoldsUpTheOthers) {
  struct Case {
    const char* what;
    std::function<void(ScriptedDevice&)> refuse;  // r.txt's refusal
  };
  const Case cases[] = {
      {"refused when announced",
       [](ScriptedDevice& d) { d.Expect("SS_NS").Send(Response(9999, "Zaneprázdněn")); }},
      {"refused in the transfer",
       [](ScriptedDevice& d) {
         ScriptFile(d, "r.txt", {{Response(9999, "Zaneprázdněn"), ""}});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(dir / "downloaded.txt");
    state.Downloaded.Load();
    host.fileResults.clear();
    ScriptedDevice device;
    device.Accept();
    ScriptOneByteFile(device, "a.txt");
    c.refuse(device);
    ScriptOneByteFile(device, "e.txt");
    PointAt(device);
    FillFaultyList();

    const Outcome outcome = engine.DownloadMarked(FileFaults::kSetAside);

    // Neither the long name nor the large file was asked for.
    const std::string wire = device.Received();
    EXPECT_EQ(wire.find(kTooLongName), std::string::npos);
    EXPECT_EQ(wire.find("big.bin"), std::string::npos);
    EXPECT_NE(wire.find("e.txt"), std::string::npos);
    EXPECT_EQ(device.Connections(), 1);
    EXPECT_TRUE(outcome.ok());
    EXPECT_EQ(RegisteredNames(), (std::vector<std::string>{"a.txt", "e.txt"}));
    EXPECT_TRUE(Stored("a.txt") && Stored("e.txt"));
    EXPECT_EQ(Ends(),
              (std::vector<FileEnd>{FileEnd::kStored, FileEnd::kSetAside, FileEnd::kSetAside,
                                    FileEnd::kSetAside, FileEnd::kStored}));
    ASSERT_EQ(outcome.setAside.size(), 3u);
    EXPECT_EQ(outcome.setAside[0].name, kTooLongName);
    EXPECT_EQ(outcome.setAside[0].reason, Reason::kUnstorableName);
    EXPECT_EQ(outcome.setAside[1].reason, Reason::kTooLarge);
    EXPECT_EQ(outcome.setAside[2].reason, Reason::kDeviceText);
    EXPECT_EQ(outcome.setAside[2].cause, "Zaneprázdněn");
    // The line ends on the first file set aside, never on "all downloaded".
    EXPECT_EQ(Shown(host.Last()), (ShownStatus{StatusKind::kDownloadFailed, kTooLongName}));
  }
}

// The list gave no size: the file proves too large while it comes. The connection is opened
// anew for the next file, and the file is not asked for again while the program runs.
TEST_F(EngineSetAside, FileThatProvesTooLargeIsNotAskedForAgain) {
  const std::string packet(kReceiveBufferSize, 'x');
  const int packetsThatFit = static_cast<int>(kFileBufferSize / kReceiveBufferSize);
  std::vector<std::pair<std::string, std::string>> transfer;
  for (int i = 1; i <= packetsThatFit; ++i) transfer.push_back({Response(i, packet), "SS1"});
  transfer.push_back({Response(packetsThatFit + 1, packet), ""});
  ScriptedDevice device;
  device.Accept();
  ScriptFile(device, "big.bin", transfer);
  device.Accept();
  ScriptOneByteFile(device, "e.txt");
  device.Accept();  // the second run
  PointAt(device);
  Fill({"big.bin", "e.txt"}, {0, 1});

  const Outcome first = engine.DownloadMarked(FileFaults::kSetAside);
  Fill({"big.bin", "e.txt"}, {0});
  const Outcome second = engine.DownloadMarked(FileFaults::kSetAside);

  ASSERT_EQ(first.setAside.size(), 1u);
  EXPECT_EQ(first.setAside[0].reason, Reason::kTooLarge);
  EXPECT_TRUE(Stored("e.txt"));
  EXPECT_FALSE(Stored("big.bin"));
  EXPECT_EQ(RegisteredNames(), (std::vector<std::string>{"e.txt"}));
  EXPECT_TRUE(second.ok());
  ASSERT_EQ(second.setAside.size(), 1u);
  EXPECT_EQ(second.setAside[0].name, "big.bin");
  const std::string wire = device.Received();
  EXPECT_EQ(device.Connections(), 3);
  EXPECT_EQ(wire.find("big.bin"), wire.rfind("big.bin"));  // asked for once
}

// A person's download ends at the first failure, as it always has, and names its cause.
TEST_F(EngineSetAside, RunStartedByAPersonEndsAtTheFirstFailure) {
  ScriptedDevice device;
  device.Accept();
  ScriptOneByteFile(device, "a.txt");
  ScriptFile(device, kTooLongName, {{Response(1, "n"), "SS1"}, {Response(9998), ""}});
  PointAt(device);
  FillFaultyList();

  const Outcome outcome = engine.DownloadMarked();

  EXPECT_EQ(Shown(host.Last()), ConnectionError(ConnectionErrorPlace::kDownloadingError));
#ifndef _WIN32  // Wine answers a name too long with "File not found", Windows with its own code
  EXPECT_EQ(outcome.reason, Reason::kUnstorableName) << outcome.cause;
#endif
  EXPECT_TRUE(outcome.setAside.empty());
  EXPECT_EQ(RegisteredNames(), (std::vector<std::string>{"a.txt"}));
  EXPECT_EQ(device.Received().find("e.txt"), std::string::npos);
}

}  // namespace
}  // namespace kavos::test
