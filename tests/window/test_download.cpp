// Downloading marked files packet by packet, and storing them.
#include <QTimer>

#include "common/ByteFiles.h"
#include "support/FormFixture.h"

namespace kavos::test {
namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;

const std::string kMalformed = "xx..0001";  // a header the client rejects: a failed read

class DownloadTest : public FormTest {
 protected:
  // A window pointed at `device`, downloading into dl/ of the test's folder.
  TForm1& CreateDownloader(ScriptedDevice& device) {
    std::filesystem::create_directory(dir / "dl");
    device.Start();
    return CreateFormFor(device, "Dir=" + (dir / "dl").string() + "/\r\n");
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
};

// The device's side of one granted download: the name, then each response
// sent in turn, each answered by the client.
void ScriptFile(ScriptedDevice& device, const std::string& name,
                const std::vector<std::pair<std::string, std::string>>& responsesAndAnswers) {
  device.Expect("SS_NS").Send(Response(9997)).Expect(name);
  for (const auto& [response, answer] : responsesAndAnswers) {
    device.Send(response);
    if (!answer.empty()) device.Expect(answer);
  }
}

TEST_F(DownloadTest, RepeatedPacketReplacesItsFirstCopy) {
  ScriptedDevice device;
  device.Accept();
  ScriptFile(device, "a.txt",
             {{Response(1, "one-"), "SS1"}, {Response(2, "TWO"), "SS1"},
              {Response(2, "two-"), "SS1"}, {Response(3, "three"), "SS1"}, {Response(9998), ""}});
  TForm1& window = CreateDownloader(device);
  AddEntries({"a.txt    17"});
  Mark({0});
  window.SpeedButton2->click();
  EXPECT_EQ(device.Received(), "SS_NSa.txtSS1SS1SS1SS1");
  EXPECT_EQ(File("a.txt"), "one-two-three");
  EXPECT_EQ(window.Label2->text(), "packet:3");
  EXPECT_EQ(window.StatusText(), "Všechny označené soubory staženy OK.");
  EXPECT_EQ(Register(), "a.txt\r\n");
  EXPECT_EQ(Marks(), std::vector<bool>({true}));
  EXPECT_FALSE(window.IdTCPClient1.Connected());
}

TEST_F(DownloadTest, PacketOrderRules) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> script;
    std::string file;  // empty: nothing stored, and the run failed
  };
  const Case cases[] = {
      {"1 then 3", {{Response(1, "a"), "SS1"}, {Response(3, "c"), ""}}, ""},
      {"1, 2, 1", {{Response(1, "a"), "SS1"}, {Response(2, "b"), "SS1"}, {Response(1, "a"), ""}}, ""},
      {"error packet", {{Response(1, "a"), "SS1"}, {Response(9999, "why"), ""}}, ""},
      {"0 first", {{Response(0, "zero"), "SS1"}, {Response(1, "one"), "SS1"}, {Response(9998), ""}},
       "zeroone"},
      {"empty packet", {{Response(1), "SS1"}, {Response(2, "b"), "SS1"}, {Response(9998, "xx"), ""}},
       "b"},
  };
  for (const Case& c : cases) {
    ScriptedDevice device;
    device.Accept();
    ScriptFile(device, "f.txt", c.script);
    TForm1& window = CreateDownloader(device);
    WriteBytes(Downloaded("f.txt"), "older");
    AddEntries({"f.txt"});
    Mark({0});
    window.SpeedButton2->click();
    if (c.file.empty()) {
      EXPECT_EQ(window.StatusText(), "Chyba při stahování souboru f.txt") << c.name;
      EXPECT_EQ(File("f.txt"), "older") << c.name;
      EXPECT_EQ(Register(), "") << c.name;
    } else {
      EXPECT_EQ(window.StatusText(), "Všechny označené soubory staženy OK.") << c.name;
      EXPECT_EQ(File("f.txt"), c.file) << c.name;
    }
    EXPECT_EQ(FolderContent(), std::vector<std::string>({"f.txt"})) << c.name;
    device.Received();
    std::filesystem::remove_all(dir / "dl");
  }
}

TEST_F(DownloadTest, PacketNumber9997IsAnOrdinaryPacket) {
  ScriptedDevice device;
  device.Accept();
  std::vector<std::pair<std::string, std::string>> script;
  for (int packet = 1; packet <= 9997; ++packet) {
    script.push_back({Response(packet, packet == 9997 ? "last" : ""), "SS1"});
  }
  script.push_back({Response(9998), ""});
  ScriptFile(device, "n.txt", script);
  TForm1& window = CreateDownloader(device);
  AddEntries({"n.txt"});
  Mark({0});
  window.SpeedButton2->click();
  EXPECT_EQ(File("n.txt"), "last");
  EXPECT_EQ(window.Label2->text(), "packet:9997");
}

// Four failed reads per file: three "SS0", and the fourth ends the run. A
// taken packet gives none back; the next file starts with four again.
TEST_F(DownloadTest, ReadBudgetBelongsToTheFile) {
  ScriptedDevice device;
  device.Accept();
  ScriptFile(device, "a.txt",
             {{kMalformed, "SS0"}, {Response(1, "a"), "SS1"}, {kMalformed, "SS0"},
              {Response(2, "b"), "SS1"}, {kMalformed, "SS0"}, {Response(9998), ""}});
  ScriptFile(device, "b.txt",
             {{kMalformed, "SS0"}, {kMalformed, "SS0"}, {kMalformed, "SS0"}, {kMalformed, ""}});
  TForm1& window = CreateDownloader(device);
  AddEntries({"a.txt", "b.txt", "c.txt"});
  Mark({0, 1, 2});
  window.SpeedButton2->click();
  EXPECT_EQ(device.Received(), "SS_NSa.txtSS0SS1SS0SS1SS0" "SS_NSb.txtSS0SS0SS0");
  EXPECT_EQ(File("a.txt"), "ab");
  EXPECT_EQ(window.StatusText(), "Chyba při stahování souboru b.txt");
  EXPECT_EQ(Register(), "a.txt\r\n");
}

// A silent device costs one read per time-out, and the status line shows the
// receive's own message until the run writes again.
TEST_F(DownloadTest, SilentPacketIsAskedForAgain) {
  ScriptedDevice device;
  device.Accept();
  ScriptFile(device, "a.txt", {{"", ""}});
  device.Pause(600ms).Expect("SS0").Send(Response(1, "late")).Expect("SS1").Send(Response(9998));
  TForm1& window = CreateDownloader(device);
  AddEntries({"a.txt"});
  Mark({0});
  window.SpeedButton2->click();
  EXPECT_EQ(device.Received(), "SS_NSa.txtSS0SS1");
  EXPECT_EQ(File("a.txt"), "late");
}

// Answers to "SS_NS": go ahead, skip the entry (end or any other code), or refuse.
TEST_F(DownloadTest, AnswersToTheAnnouncement) {
  ScriptedDevice device;
  device.Accept();
  device.Expect("SS_NS").Send(Response(9998, "skip"));
  device.Expect("SS_NS").Send(Response(42));
  ScriptFile(device, "c.txt", {{Response(9998), ""}});  // a file of zero bytes
  ScriptFile(device, "d.txt", {{Response(1, "d"), "SS1"}, {Response(9998), ""}});
  device.Expect("SS_NS").Send(Response(9999, "Soubor zam\xe8" "en"));
  TForm1& window = CreateDownloader(device);
  WriteBytes(Downloaded("c.txt"), "old c");
  AddEntries({"a.txt", "b.txt", "c.txt", "d.txt", "e.txt", "f.txt"});
  Mark({0, 1, 2, 3, 4, 5});
  window.SpeedButton2->click();
  EXPECT_EQ(device.Received(), "SS_NSSS_NSSS_NSc.txtSS_NSd.txtSS1SS_NS");
  EXPECT_EQ(window.StatusText(), "Soubor zamčen");
  EXPECT_EQ(File("c.txt"), "old c");  // zero bytes: neither written nor registered
  EXPECT_EQ(Register(), "d.txt\r\n");
}

TEST_F(DownloadTest, SkippedEntriesStillEndInSuccess) {
  ScriptedDevice device;
  device.Accept().Expect("SS_NS").Send(Response(9998));
  TForm1& window = CreateDownloader(device);
  AddEntries({"a.txt", "b.txt"});
  Mark({1});
  window.SpeedButton2->click();
  EXPECT_EQ(device.Received(), "SS_NS");
  EXPECT_EQ(window.StatusText(), "Všechny označené soubory staženy OK.");
}

TEST_F(DownloadTest, NothingMarkedConnectsAndCloses) {
  ScriptedDevice device;
  device.Accept();
  TForm1& window = CreateDownloader(device);
  AddEntries({"a.txt"});
  window.StatusBar1->SetText("as before");
  window.SpeedButton2->click();
  EXPECT_EQ(device.Received(), "");
  EXPECT_EQ(device.Connections(), 1);
  EXPECT_EQ(window.StatusText(), "as before");
}

TEST_F(DownloadTest, EmptyListDoesNothingAtAll) {
  uint16_t unusedPort = UnusedLoopbackPort();
  WriteSettings(LoopbackSettings(unusedPort));
  TForm1& window = CreateForm();
  window.CheckBox1->setChecked(true);
  window.Timer1.SetEnabled(false);
  window.StatusBar1->SetText("as before");
  window.SpeedButton2->click();
  EXPECT_EQ(window.StatusText(), "as before");
  EXPECT_FALSE(window.Timer1.Enabled());
}

// Every ending but the empty list closes the connection and switches the
// timer on when automatic download is ticked, failures included.
TEST_F(DownloadTest, TimerRunsAgainAfterEveryEndingWhenTicked) {
  for (bool ticked : {false, true}) {
    ScriptedDevice device;
    device.Accept();
    ScriptFile(device, "a.txt", {{Response(5, "x"), ""}});
    TForm1& window = CreateDownloader(device);
    window.CheckBox1->setChecked(ticked);
    AddEntries({"a.txt"});
    Mark({0});
    window.SpeedButton2->click();
    EXPECT_EQ(window.StatusText(), "Chyba při stahování souboru a.txt");
    EXPECT_EQ(window.Timer1.Enabled(), ticked);
    EXPECT_FALSE(window.IdTCPClient1.Connected());
  }
}

TEST_F(DownloadTest, MissingDownloadDirectoryStopsTheRun) {
  ScriptedDevice device;
  device.Accept();
  ScriptFile(device, "a.txt", {{Response(1, "a"), "SS1"}, {Response(9998), ""}});
  TForm1& window = CreateDownloader(device);
  std::filesystem::remove_all(dir / "dl");
  AddEntries({"a.txt", "b.txt"});
  Mark({0, 1});
  window.SpeedButton2->click();
  EXPECT_EQ(device.Received(), "SS_NSa.txtSS1");  // b.txt is not tried
  EXPECT_EQ(window.StatusText(), "Connection Error_2");
  EXPECT_EQ(Register(), "");
  EXPECT_FALSE(std::filesystem::exists(dir / "dl"));
}

// The file is in place before its name is registered; a register that cannot
// be written stops the run, and the file stays.
TEST_F(DownloadTest, UnwritableRegisterStopsTheRunAfterTheFile) {
  ScriptedDevice device;
  device.Accept();
  ScriptFile(device, "a.txt", {{Response(1, "a"), "SS1"}, {Response(9998), ""}});
  TForm1& window = CreateDownloader(device);
  std::filesystem::remove(dir / "downloaded.txt");
  std::filesystem::create_directory(dir / "downloaded.txt");
  AddEntries({"a.txt", "b.txt"});
  Mark({0, 1});
  window.SpeedButton2->click();
  EXPECT_EQ(window.StatusText(), "Connection Error_2");
  EXPECT_EQ(File("a.txt"), "a");
  EXPECT_TRUE(std::filesystem::is_directory(dir / "downloaded.txt"));
}

// Names that could leave the folder are refused before anything is written.
TEST_F(DownloadTest, NamesThatAreNotPlainAreRefused) {
  for (const std::string& name : {"../x.txt"s, "sub/x.txt"s, "c:x.txt"s, "a\\b.txt"s, ".."s}) {
    ScriptedDevice device;
    device.Accept();
    ScriptFile(device, name, {{Response(1, "evil"), "SS1"}, {Response(9998), ""}});
    TForm1& window = CreateDownloader(device);
    window.State.DownloadDir = (dir / "dl").string() + "/";
    window.CheckListBox1->Entries().Append(name);
    Mark({0});
    window.SpeedButton2->click();
    EXPECT_EQ(window.StatusText(), "Connection Error_2") << name;
    EXPECT_TRUE(FolderContent().empty()) << name;
    EXPECT_FALSE(std::filesystem::exists(dir / "x.txt")) << name;
    EXPECT_EQ(Register(), "") << name;
    device.Received();
  }
}

// A symbolic link under the file's name is replaced, never followed.
TEST_F(DownloadTest, SymbolicLinkInTheFolderIsReplaced) {
  ScriptedDevice device;
  device.Accept();
  ScriptFile(device, "a.txt", {{Response(1, "new"), "SS1"}, {Response(9998), ""}});
  TForm1& window = CreateDownloader(device);
  WriteBytes(dir / "outside.txt", "keep");
  if (!MakeSymlink(dir / "outside.txt", Downloaded("a.txt"))) {
    GTEST_SKIP() << "no symbolic links here (MakeSymlink)";
  }
  AddEntries({"a.txt"});
  Mark({0});
  window.SpeedButton2->click();
  EXPECT_FALSE(std::filesystem::is_symlink(Downloaded("a.txt")));
  EXPECT_EQ(File("a.txt"), "new");
  EXPECT_EQ(ReadBytes(dir / "outside.txt"), "keep");
}

// A file larger than the buffer ends the run without writing past it.
TEST_F(DownloadTest, FileBeyondTheBufferEndsTheRun) {
  const std::string packet(1000, 'p');
  ScriptedDevice device;
  device.Accept();
  std::vector<std::pair<std::string, std::string>> script;
  for (int number = 1; number <= 1000; ++number) script.push_back({Response(number, packet), "SS1"});
  script.push_back({Response(1001, "x"), ""});
  ScriptFile(device, "big.bin", script);
  TForm1& window = CreateDownloader(device);
  AddEntries({"big.bin"});
  Mark({0});
  window.SpeedButton2->click();
  EXPECT_EQ(window.StatusText(), "Chyba při stahování souboru big.bin");
  EXPECT_EQ(window.State.FileLength, 1'000'000u);
  EXPECT_FALSE(Stored("big.bin"));
}

// An operation started from inside a run finds the connection open, fails, and
// closes it; the run then fails at its next send.
TEST_F(DownloadTest, OperationStartedInsideARun) {
  ScriptedDevice device;
  device.Accept();
  ScriptFile(device, "a.txt", {{Response(1, "a"), ""}});
  TForm1& window = CreateDownloader(device);
  AddEntries({"a.txt"});
  Mark({0});
  QTimer::singleShot(0, &window, [&window] { window.SpeedButton4->click(); });
  window.SpeedButton2->click();
  EXPECT_EQ(window.StatusText(), "Connection Error_2");
  EXPECT_EQ(device.Received(), "SS_NS");  // the test ran at the first response
  EXPECT_FALSE(Stored("a.txt"));
}

}  // namespace
}  // namespace kavos::test
