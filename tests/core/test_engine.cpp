// Whole operations through the engine alone, with no window and no
// QApplication, against a scripted device on 127.0.0.1: the wire bytes, the
// files, the register and what the host was told.
#include <functional>
#include <utility>

#include "operations/MarkedFileNames.h"
#include "support/EngineFixture.h"

namespace kavos::test {
namespace {

using namespace std::chrono_literals;

// Runs whole engine operations against a device whose replies are queued before the call, so a
// script that disagrees with the engine shows up as a wrong byte string or outcome. A test queues
// the script, points the client at the device and sets up list, marks and host, then calls the
// engine and checks what is left behind. The tests share the fixture's list, host, state and
// client, so a test that makes several runs has to reset or deliberately reuse what the previous
// run left. Received() gives the requests joined without separators, which is why expected strings
// such as "SS_NSone.binSS1" run together.
class EngineOperations : public EngineTest {
 protected:
  // The folder has to exist before a download: storing into a missing one ends the run with
  // kLocal, as the last row of DownloadOutcomeNamesTheFailure shows.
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
  // The sixth entry is acknowledged too, so six NS_NEXT follow NS_ALL, and the closing 9998 gets
  // no reply.
  for (const char* entry : entries) device.Send(Response(9997, entry)).Expect("NS_NEXT");
  device.Send(Response(9998));
  PointAt(device);
  // The register holds bare names, while the list entry is "b.txt        20". The match therefore
  // depends on the name ending at the padding, and index 1 is the one left unmarked.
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
  EXPECT_EQ(host.readsStarted, 1);
  // The host is told the running count after each append, not the index of the new entry.
  EXPECT_EQ(host.appended, std::vector<std::size_t>({1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(host.endedAfter, 6u);
  EXPECT_EQ(Kinds(), std::vector<StatusKind>({StatusKind::kReading, StatusKind::kReadDone}));
  EXPECT_EQ(host.Last().entries, 6u);
  EXPECT_TRUE(host.timerOn);
  EXPECT_FALSE(client.Connected());
}

TEST_F(EngineOperations, DownloadsStoresAndRegistersEachMarkedFile) {
  ScriptedDevice device;
  device.Accept();
  device.Expect("SS_NS").Send(Response(9997)).Expect("one.bin");
  device.Send(Response(1, "ab")).Expect("SS1").Send("xx..0002").Expect("SS0");  // a failed read
  device.Send(Response(2, "cd")).Expect("SS1").Send(Response(2, "CD")).Expect("SS1");
  device.Send(Response(9998));
  device.Expect("SS_NS").Send(Response(9997)).Expect("two.bin");
  device.Send(Response(1, "z")).Expect("SS1").Send(Response(9998));
  PointAt(device);
  list.Append("one.bin       4");
  list.Append("skip.bin");
  list.Append("two.bin");
  list.SetMarked(0, true);
  list.SetMarked(2, true);

  engine.DownloadMarked();

  EXPECT_EQ(device.Received(), "SS_NSone.binSS1SS0SS1SS1SS_NStwo.binSS1");
  EXPECT_EQ(File("one.bin"), "abCD");
  EXPECT_EQ(File("two.bin"), "z");
  EXPECT_EQ(RegisteredNames(), (std::vector<std::string>{"one.bin", "two.bin"}));
  EXPECT_EQ(host.packets, std::vector<uint16_t>({1, 2, 2, 1}));
  EXPECT_EQ(host.Last().kind, StatusKind::kAllDownloaded);
  EXPECT_FALSE(host.timerOn);  // automatic downloading is off
  EXPECT_FALSE(client.Connected());
}

// An operation started at an event point of a running one (a click or a tick the window lets
// run there) finds the connection open, fails at its connect and closes the connection; the
// running one then fails at its next send. What the inner one did to the list and the timer
// stays; nothing is stored.
TEST_F(EngineOperations, OperationStartedAtAnEventPointEndsTheRunningOne) {
  struct Case {
    const char* what;
    std::function<void(ScriptedDevice&)> script;  // after the accept
    std::function<Outcome(Engine&, const EntryList&)> outer;
    std::function<void(Engine&, RecordingHost&)> inner;
    std::string wire;
    ConnectionErrorPlace innerPlace;
    ConnectionErrorPlace outerPlace;
    std::vector<std::string> entriesAfter;
    int readsStarted;
    bool automatic;  // the timer runs again after the inner read only then
  };
  const Case cases[] = {
      {"a test inside a download",
       [](ScriptedDevice& d) { d.Expect("SS_NS").Send(Response(9997)); },
       [](Engine& e, const EntryList&) { return e.DownloadMarked(); },
       [](Engine& e, RecordingHost&) { e.TestConnection(); },
       "SS_NS",
       ConnectionErrorPlace::kTestingError,
       ConnectionErrorPlace::kDownloadingError,
       {"a.txt"},
       0,
       false},
      // The inner read empties the list and tells anew that a read starts.
      {"a read inside a read",
       [](ScriptedDevice& d) {
         d.Expect("NS_ALL").Send(Response(9997, "b.txt") + Response(9997, "c.txt"));
       },
       [](Engine& e, const EntryList&) { return e.ReadList(); },
       [](Engine& e, RecordingHost&) { e.ReadList(); },
       "NS_ALL",
       ConnectionErrorPlace::kReadingError,
       ConnectionErrorPlace::kReadingError,
       {"b.txt"},
       2,
       false},
      // A tick that ends the countdown: a read, then a download of the emptied list.
      {"a tick's read and download inside a delete",
       [](ScriptedDevice& d) { d.Expect("DL_NS").Send(Response(9997)); },
       [](Engine& e, const EntryList& list) { return e.DeleteMarked(MarkedFileNames(list)); },
       [](Engine& e, RecordingHost& h) {
         h.SwitchTimer(false);  // as the tick does before its read
         e.ReadList();
         e.DownloadMarked();
       },
       "DL_NS",
       ConnectionErrorPlace::kReadingError,
       ConnectionErrorPlace::kDeletingError,
       {},
       1,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host = RecordingHost();
    ScriptedDevice device;
    c.script(device.Accept());
    PointAt(device);
    host.automatic = c.automatic;
    host.timerOn = c.automatic;  // as a tick leaves it during an automatic run
    Fill({"a.txt"}, {0});
    bool inner = false;
    host.atEventPoint = [&] {
      if (!std::exchange(inner, true)) c.inner(engine, host);
    };

    c.outer(engine, list);

    EXPECT_EQ(device.Received(), c.wire);
    ASSERT_GE(host.statuses.size(), 2u);
    EXPECT_EQ(Shown(host.statuses[host.statuses.size() - 2]), ConnectionError(c.innerPlace));
    EXPECT_EQ(Shown(host.Last()), ConnectionError(c.outerPlace));
    EXPECT_FALSE(client.Connected());
    EXPECT_EQ(Entries(), c.entriesAfter);
    EXPECT_EQ(host.readsStarted, c.readsStarted);
    EXPECT_EQ(host.timerOn, c.automatic);
    EXPECT_FALSE(std::filesystem::exists(dir / "dl" / "a.txt"));
    EXPECT_TRUE(RegisteredNames().empty());
  }
}

// A list emptied at an event point of a download ends it as the list changed, at the next look
// at an entry; what was stored before stays stored.
TEST_F(EngineOperations, AListEmptiedMeanwhileEndsTheDownloadAsChanged) {
  ScriptedDevice device;
  device.Accept().Expect("SS_NS").Send(Response(9997)).Expect("a.bin").Send(Response(1, "x"));
  device.Expect("SS1").Send(Response(9998)).Expect("SS1");
  PointAt(device);
  Fill({"a.bin", "b.bin"}, {0, 1});
  host.atEventPoint = [&] { list.Clear(); };

  const Outcome outcome = engine.DownloadMarked();

  EXPECT_EQ(outcome.failure, Failure::kListChanged);
  EXPECT_EQ(outcome.reason, Reason::kListChanged);
  EXPECT_EQ(outcome.cause, "List index out of bounds (1)");
  EXPECT_EQ(outcome.filesStored, 1u);
  EXPECT_EQ(File("a.bin"), "x");
  device.Received();
}

// Only a look beyond the list is the list changed: an out_of_range from anywhere else is not.
TEST(OutcomeOfAnError, OnlyALookBeyondTheListIsTheListChanged) {
  struct Case {
    std::function<void()> fail;
    Failure failure;
    Reason reason;
  };
  const Case cases[] = {
      {[] { VectorEntryList().Text(0); }, Failure::kListChanged, Reason::kListChanged},
      {[] { (void)std::string("ab").substr(3); }, Failure::kConnection, Reason::kUnknown},
      {[] { (void)std::vector<int>().at(0); }, Failure::kConnection, Reason::kUnknown},
  };
  for (const Case& c : cases) {
    Outcome outcome;
    try {
      c.fail();
      ADD_FAILURE() << "no error";
    } catch (const std::exception& error) {
      FailWith(outcome, error);
      EXPECT_EQ(outcome.failure, c.failure) << error.what();
      EXPECT_EQ(outcome.reason, c.reason) << error.what();
      EXPECT_EQ(outcome.cause, error.what());
    }
  }
}

// A download's outcome names its failure: the kind, the exchange it ended in, the file and
// the cause (the device's own text for a refusal in any exchange).
TEST_F(EngineOperations, DownloadOutcomeNamesTheFailure) {
  struct Case {
    const char* what;
    std::function<void(ScriptedDevice&)> script;  // after the request for a.bin
    Failure failure;
    Step step;
    std::string cause;
    std::size_t stored;
  };
  const Case cases[] = {
      {"the request refused", [](ScriptedDevice& d) { d.Send(Response(9999, "zamceno")); },
       Failure::kRefused, Step::kAsk, "zamceno", 0},
      {"the name refused",
       [](ScriptedDevice& d) {
         d.Send(Response(9997)).Expect("a.bin").Send(Response(9999, "no such file"));
       },
       Failure::kRefused, Step::kTransfer, "no such file", 0},
      {"a packet out of order",
       [](ScriptedDevice& d) {
         d.Send(Response(9997)).Expect("a.bin").Send(Response(1, "x")).Expect("SS1");
         // After packet 1 the engine accepts 1 again or 2; 3 leaves a gap and ends the run.
         d.Send(Response(3, "z"));
       },
       Failure::kProtocol, Step::kTransfer, "packet 3 came where 2 was expected", 0},
      {"the connection closed in a file",
       [](ScriptedDevice& d) { d.Send(Response(9997)).Expect("a.bin").Close(); },
       Failure::kConnection, Step::kTransfer, kClosedByPeer, 0},
      {"the file refused by the disk",
       [](ScriptedDevice& d) {
         // The data byte matters: a file that ends before any byte is skipped, so the run would
         // not reach the disk.
         d.Send(Response(9997)).Expect("a.bin").Send(Response(1, "x")).Expect("SS1");
         d.Send(Response(9998));
       },
       Failure::kLocal, Step::kStore, "File not found", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Statuses and entries from the previous row would otherwise carry over into this one.
    host.statuses.clear();
    list.Clear();
    list.Append("a.bin");
    list.SetMarked(0, true);
    // "missing" is not created, so the transfer completes and the failure comes at kStore.
    state.DownloadDir = (dir / (c.failure == Failure::kLocal ? "missing" : "dl")).string() + "/";
    ScriptedDevice device;
    device.Accept().Expect("SS_NS");
    c.script(device);
    PointAt(device);

    const Outcome outcome = engine.DownloadMarked();

    EXPECT_EQ(outcome.failure, c.failure);
    EXPECT_EQ(outcome.step, c.step);
    EXPECT_EQ(outcome.file, "a.bin");
    EXPECT_EQ(outcome.cause, c.cause);
    EXPECT_EQ(outcome.filesStored, c.stored);
  }
}

// Reads, deletes and the test end with their own outcomes.
TEST_F(EngineOperations, EveryOperationReturnsItsOutcome) {
  {
    ScriptedDevice device;
    device.Accept().Expect("NS_ALL").Send(Response(9997, "a")).Expect("NS_NEXT");
    device.Send(Response(9998));
    PointAt(device);
    const Outcome read = engine.ReadList();
    EXPECT_TRUE(read.ok());
    EXPECT_EQ(read.entriesListed, 1u);
  }
  {
    ScriptedDevice device;
    device.Accept().Expect("DL_NS").Send(Response(9997)).Expect("a");
    device.Send(Response(9999, "chraneno"));
    PointAt(device);
    list.SetMarked(0, true);
    const Outcome deleted = engine.DeleteMarked({"a"});
    EXPECT_EQ(deleted.failure, Failure::kRefused);
    EXPECT_EQ(deleted.step, Step::kDelete);
    EXPECT_EQ(deleted.cause, "chraneno");
    EXPECT_EQ(deleted.filesDeleted, 0u);
  }
  {
    ScriptedDevice device;
    device.Accept().Expect("TEST").Send(Response(9998, "KAVOS 1"));
    PointAt(device);
    const Outcome test = engine.TestConnection();
    EXPECT_TRUE(test.ok());
    EXPECT_EQ(test.answer, "KAVOS 1");
  }
}

// A device that cannot be reached ends each operation before any exchange, in the operation's
// own connection error. Only a read empties the list; the timer runs again after a read or a
// download when automatic downloading is on, and stays off after a delete or the test.
TEST_F(EngineOperations, AnUnreachableDeviceEndsEachOperationInItsConnectionError) {
  struct Case {
    const char* operation;
    std::function<Outcome(Engine&, const EntryList&)> run;
    ConnectionErrorPlace place;
    std::vector<std::string> entriesAfter;
    bool timerOn;
  };
  const Case cases[] = {
      {"read",
       [](Engine& e, const EntryList&) { return e.ReadList(); },
       ConnectionErrorPlace::kReadingError,
       {},
       true},
      {"download",
       [](Engine& e, const EntryList&) { return e.DownloadMarked(); },
       ConnectionErrorPlace::kDownloadingError,
       {"a.txt"},
       true},
      {"delete",
       [](Engine& e, const EntryList& list) { return e.DeleteMarked(MarkedFileNames(list)); },
       ConnectionErrorPlace::kDeletingError,
       {"a.txt"},
       false},
      {"connection test",
       [](Engine& e, const EntryList&) { return e.TestConnection(); },
       ConnectionErrorPlace::kTestingError,
       {"a.txt"},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operation);
    PointAtUnusedPort();
    Fill({"a.txt"}, {0});
    host.automatic = true;
    host.timerOn = false;

    const Outcome outcome = c.run(engine, list);

    EXPECT_EQ(Shown(host.Last()), ConnectionError(c.place));
    EXPECT_EQ(outcome.failure, Failure::kConnection);
    EXPECT_EQ(outcome.step, Step::kConnect);
    EXPECT_FALSE(outcome.cause.empty());
    EXPECT_EQ(Entries(), c.entriesAfter);
    EXPECT_EQ(host.timerOn, c.timerOn);
  }
}

TEST_F(EngineOperations, StaleTemporaryFilesAreRemovedAndFreshOnesKept) {
  const auto stale = dir / "dl" / ".kavos-old.tmp";
  const auto fresh = dir / "dl" / ".kavos-new.tmp";
  // As old as the stale file but without the .kavos- prefix, so it shows that age alone does not
  // get a file removed.
  const auto other = dir / "dl" / "notes.tmp";
  for (const auto& file : {stale, fresh, other}) WriteBytes(file, "x");
  // Ages of about zero and 25 hours lie on either side of the age limit; the test does not pin
  // down the exact limit.
  std::filesystem::last_write_time(stale, std::filesystem::file_time_type::clock::now() - 25h);
  std::filesystem::last_write_time(other, std::filesystem::file_time_type::clock::now() - 25h);
  ScriptedDevice device;
  device.Accept();
  PointAt(device);
  // An empty list would end the run before its connect, so one unmarked entry is needed.
  list.Append("a.bin");  // nothing marked: the run connects and closes

  engine.DownloadMarked();

  EXPECT_FALSE(std::filesystem::exists(stale));
  EXPECT_TRUE(std::filesystem::exists(fresh));
  EXPECT_TRUE(std::filesystem::exists(other));
}

}  // namespace
}  // namespace kavos::test
