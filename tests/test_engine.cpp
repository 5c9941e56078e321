// Whole operations through the engine alone, with no window and no
// QApplication, against a scripted device on 127.0.0.1: the wire bytes, the
// files, the register and what the host was told.
#include "support/EngineFixture.h"

namespace kavos::test {
namespace {

using namespace std::chrono_literals;

// Gives the engine a real download folder and a loaded register, then lets a test compare what an
// operation left behind: stored bytes through File, and the order of the reports through Kinds,
// which drops their texts and counts.
class EngineOperations : public EngineTest {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(dir / "dl");
    state.DownloadDir = (dir / "dl").string() + "/";
    state.Downloaded.Load();
  }
  std::string File(const std::string& name) const { return ReadBytes(dir / "dl" / name); }
  std::vector<StatusKind> Kinds() const {
    std::vector<StatusKind> kinds;
    for (const Status& status : host.statuses) kinds.push_back(status.kind);
    return kinds;
  }
};

TEST_F(EngineOperations, ReadsTheListAndMarksWhatIsNotDownloaded) {
  ScriptedDevice device;
  device.Accept().Expect("NS_ALL");
  const char* entries[] = {"a.txt        10", "b.txt        20", "c.txt        30",
                           "d.txt",           "e.txt",           "f.txt"};
  // Expect takes in as many bytes as its text has without comparing them, so the client's words
  // are checked only where Received() is compared below: NS_ALL and six times NS_NEXT.
  for (const char* entry : entries) device.Send(Response(9997, entry)).Expect("NS_NEXT");
  device.Send(Response(9998));
  PointAt(device);
  // Registered before the read, so the second entry alone stays unmarked; the bare name must match
  // although the entry carries more characters after it.
  state.Downloaded.Add("b.txt");
  host.automatic = true;

  engine.ReadList();

  std::string expected = "NS_ALL";
  for (int i = 0; i < 6; ++i) expected += "NS_NEXT";
  EXPECT_EQ(device.Received(), expected);
  ASSERT_EQ(list.Count(), 6);
  EXPECT_EQ(list.Text(0), "a.txt        10");
  std::vector<bool> marks;
  for (int i = 0; i < list.Count(); ++i) marks.push_back(list.Marked(i));
  EXPECT_EQ(marks, std::vector<bool>({true, false, true, true, true, true}));
  EXPECT_EQ(host.height, 127);  // six entries end one step above the start
  EXPECT_EQ(Kinds(), std::vector<StatusKind>({StatusKind::kReading, StatusKind::kReadDone}));
  EXPECT_EQ(host.Last().count, 6u);
  EXPECT_TRUE(host.timerOn);
  EXPECT_FALSE(client.Connected());
}

TEST_F(EngineOperations, DownloadsStoresAndRegistersEachMarkedFile) {
  ScriptedDevice device;
  device.Accept();
  device.Expect("SS_NS").Send(Response(9997)).Expect("one.bin");
  // The length field xx.. is no number, so the client answers SS0 in place of SS1 and the device
  // sends packet 2 afterwards.
  device.Send(Response(1, "ab")).Expect("SS1").Send("xx..0002").Expect("SS0");  // a failed read
  // Packet 2 comes twice with different bytes to show which copy is kept: CD replaces cd, so the
  // file holds abCD and not abcdCD, and both copies are answered with SS1.
  device.Send(Response(2, "cd")).Expect("SS1").Send(Response(2, "CD")).Expect("SS1");
  device.Send(Response(9998));
  device.Expect("SS_NS").Send(Response(9997)).Expect("two.bin");
  device.Send(Response(1, "z")).Expect("SS1").Send(Response(9998));
  PointAt(device);
  // The request must carry one.bin without the rest of the entry, and the unmarked skip.bin must
  // not appear on the wire at all.
  list.Append("one.bin       4");
  list.Append("skip.bin");
  list.Append("two.bin");
  list.SetMarked(0, true);
  list.SetMarked(2, true);

  engine.DownloadMarked();

  EXPECT_EQ(device.Received(), "SS_NSone.binSS1SS0SS1SS1SS_NStwo.binSS1");
  EXPECT_EQ(File("one.bin"), "abCD");
  EXPECT_EQ(File("two.bin"), "z");
  EXPECT_EQ(Register(), "one.bin\r\ntwo.bin\r\n");
  // Both copies of packet 2 are reported but the malformed header is not, and the second file
  // counts from 1 again.
  EXPECT_EQ(host.packets, std::vector<uint16_t>({1, 2, 2, 1}));
  EXPECT_EQ(host.Last().kind, StatusKind::kAllDownloaded);
  EXPECT_FALSE(host.timerOn);  // automatic downloading is off
  EXPECT_FALSE(client.Connected());
}

// An operation started at an event point finds the connection open, fails at
// its connect and closes it; the interrupted download then fails at its next write.
TEST_F(EngineOperations, OperationStartedAtAnEventPointEndsTheRunningOne) {
  ScriptedDevice device;
  device.Accept().Expect("SS_NS").Send(Response(9997));
  PointAt(device);
  list.Append("a.bin");
  list.SetMarked(0, true);
  bool inner = false;
  host.atEventPoint = [&] {
    // Lets the hook act once only; the flag is set before the inner operation starts, so an event
    // point reached inside it cannot start another.
    if (std::exchange(inner, true)) return;
    engine.TestConnection();
  };

  engine.DownloadMarked();

  EXPECT_EQ(device.Received(), "SS_NS");
  ASSERT_GE(host.statuses.size(), 2u);
  // The inner test reports first, with 4, because the download notices the closed connection only
  // after the hook has returned; its own report, with 2, comes last.
  const Status& test = host.statuses[host.statuses.size() - 2];
  EXPECT_EQ(test.kind, StatusKind::kConnectionError);
  EXPECT_EQ(test.count, 4u);
  EXPECT_EQ(host.Last().kind, StatusKind::kConnectionError);
  EXPECT_EQ(host.Last().count, 2u);
  EXPECT_FALSE(std::filesystem::exists(dir / "dl" / "a.bin"));
  EXPECT_EQ(Register(), "");
}

// Removal needs both the age and the name: the fresh file has a matching name but is new, and
// notes.tmp is as old as the stale one but lacks the .kavos- prefix.
TEST_F(EngineOperations, StaleTemporaryFilesAreRemovedAndFreshOnesKept) {
  const auto stale = dir / "dl" / ".kavos-old.tmp";
  const auto fresh = dir / "dl" / ".kavos-new.tmp";
  const auto other = dir / "dl" / "notes.tmp";
  for (const auto& file : {stale, fresh, other}) WriteBytes(file, "x");
  std::filesystem::last_write_time(stale, std::filesystem::file_time_type::clock::now() - 25h);
  std::filesystem::last_write_time(other, std::filesystem::file_time_type::clock::now() - 25h);
  ScriptedDevice device;
  device.Accept();
  PointAt(device);
  list.Append("a.bin");  // nothing marked: the run connects and closes

  engine.DownloadMarked();

  EXPECT_FALSE(std::filesystem::exists(stale));
  EXPECT_TRUE(std::filesystem::exists(fresh));
  EXPECT_TRUE(std::filesystem::exists(other));
}

}  // namespace
}  // namespace kavos::test
