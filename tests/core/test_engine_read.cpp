// Reading the device's list through the engine alone: the entries, the facts the host is told
// as the list fills (from which a window sizes its list), each ending's status, marks and
// timer.
#include "support/DeviceScripts.h"
#include "support/EngineFixture.h"

namespace kavos::test {
namespace {

class EngineRead : public EngineTest {};

// The host hears of the start, of each entry by its count, and of the end only when the
// device ended the list.
TEST_F(EngineRead, ListFactsFollowTheEntryCount) {
  for (int count : {0, 1, 21}) {
    for (bool ended : {true, false}) {
      SCOPED_TRACE(std::to_string(count) + (ended ? " entries, ended" : " entries, cut off"));
      host.readsStarted = 0;
      host.appended.clear();
      host.endedAfter.reset();
      ScriptedDevice device;
      ScriptListing(device, count, ended ? Response(9998) : "");
      if (!ended) device.Close();
      PointAt(device);

      const Outcome outcome = engine.ReadList();

      std::vector<std::size_t> counts;
      for (int i = 1; i <= count; ++i) counts.push_back(i);
      EXPECT_EQ(host.readsStarted, 1);
      EXPECT_EQ(host.appended, counts);
      if (ended) {
        EXPECT_EQ(host.endedAfter, static_cast<std::size_t>(count));
        EXPECT_EQ(Shown(host.Last()), (ShownStatus{.kind = StatusKind::kReadDone,
                                                   .entries = static_cast<std::size_t>(count)}));
        EXPECT_EQ(outcome.entriesListed, static_cast<std::size_t>(count));
      } else {
        EXPECT_EQ(host.endedAfter, std::nullopt);
        EXPECT_EQ(Shown(host.Last()), ShownStatus{StatusKind::kReadFailed});
      }
      device.Received();
    }
  }
}

TEST_F(EngineRead, EntriesKeepTheDevicesOrderAndBytes) {
  ScriptedDevice device;
  device.Accept().Expect("NS_ALL");
  for (const std::string& payload :
       {std::string("b.txt"), std::string("a.txt"), std::string("b.txt"), std::string(),
        std::string("z.bin\0tail", 10), std::string("\x8a\x9e.txt")}) {
    device.Send(Response(9997, payload)).Expect("NS_NEXT");
  }
  device.Send(Response(9998));
  PointAt(device);

  engine.ReadList();

  EXPECT_EQ(Entries(),
            std::vector<std::string>({"b.txt", "a.txt", "b.txt", "", "z.bin", "\x8a\x9e.txt"}));
  EXPECT_EQ(Marks(), std::vector<bool>(6, false));
}

// Each ending of a read: its status, whether it marks the not-downloaded
// entries and switches the timer on again when automatic downloading is on.
TEST_F(EngineRead, EveryEndingFollowsItsRules) {
  struct Case {
    const char* name;
    std::string ending;  // what the device sends after two entries
    bool closeAfter;
    ShownStatus status;
    bool marks;
  };
  const Case cases[] = {
      {"end", Response(9998), false, {.kind = StatusKind::kReadDone, .entries = 2}, true},
      {"error",
       Response(9999, "Disk nepripraven"),
       false,
       {StatusKind::kDeviceText, "Disk nepripraven"},
       true},
      {"other code", Response(1234, "x"), false, {StatusKind::kReading}, true},
      {"failed receive", "", true, {StatusKind::kReadFailed}, false},
  };
  WriteBytes(dir / "downloaded.txt", Entry(0) + "\r\n");
  state.Downloaded.Load();
  for (const Case& c : cases) {
    for (bool ticked : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (ticked ? ", automatic" : ", by hand"));
      ScriptedDevice device;
      ScriptListing(device, 2, c.ending);
      if (c.closeAfter) device.Close();
      PointAt(device);
      host.automatic = ticked;
      host.timerOn = false;  // a program switches it off before a read

      engine.ReadList();

      EXPECT_EQ(Shown(host.Last()), c.status);
      EXPECT_EQ(Entries(), std::vector<std::string>({Entry(0), Entry(1)}));
      EXPECT_EQ(Marks(), std::vector<bool>({false, ticked && c.marks}));
      EXPECT_EQ(host.timerOn, ticked);
      EXPECT_FALSE(client.Connected());
      device.Received();
    }
  }
}

// A device whose list does not end (a firmware fault) cannot fill the client's memory: the read
// fails once the list passes the most entries or the most text a list can need, and marks
// nothing. A list of exactly the most entries is read whole.
TEST_F(EngineRead, ListThatDoesNotEndFailsAtItsBound) {
  struct Case {
    const char* what;
    std::size_t entrySize;
    std::size_t sent;  // entries the device sends
    bool ends;         // then the end code
    std::size_t kept;  // entries in the list afterwards
  };
  const std::size_t largeEntry = 9'000;
  const std::size_t largeEntriesThatFit = kMostListText / largeEntry;
  const Case cases[] = {
      {"the most entries, then the end", 5, kMostListEntries, true, kMostListEntries},
      {"one entry more", 5, kMostListEntries + 1, false, kMostListEntries},
      {"large entries past the most text", largeEntry, largeEntriesThatFit + 1, false,
       largeEntriesThatFit},
  };
  host.automatic = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedDevice device;
    ScriptLongListing(device, c.entrySize, c.sent, c.ends);
    PointAt(device);

    const Outcome outcome = engine.ReadList();

    EXPECT_EQ(static_cast<std::size_t>(list.Count()), c.kept);
    if (c.ends) {
      EXPECT_TRUE(outcome.ok());
    } else {
      EXPECT_EQ(outcome.reason, Reason::kEndlessList);
      EXPECT_EQ(outcome.cause, "the device's list does not end");
      EXPECT_EQ(Shown(host.Last()), ShownStatus{StatusKind::kReadFailed});
      EXPECT_EQ(list.MarkedCount(), 0);
      EXPECT_FALSE(client.Connected());
    }
    device.Received();
  }
}

}  // namespace
}  // namespace kavos::test
