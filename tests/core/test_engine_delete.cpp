// Deleting the marked entries' files through the engine alone: which files it names, each
// way it ends, and the timer, asserted on the wire bytes, the list and what the host was told.
#include <functional>

#include "operations/MarkedFileNames.h"
#include "support/DeviceScripts.h"
#include "support/EngineFixture.h"

namespace kavos::test {
namespace {

class EngineDelete : public EngineTest {
 protected:
  std::vector<ShownStatus> AllShown() const {
    std::vector<ShownStatus> shown;
    for (const Status& status : host.statuses) shown.push_back(Shown(status));
    return shown;
  }
};

// Only marked entries whose names the user confirmed: a name marked afterwards (a tick may
// have read the list anew meanwhile) is left alone.
TEST_F(EngineDelete, DeletesEachMarkedFileThatWasConfirmed) {
  ScriptedDevice device;
  device.Accept();
  ScriptDeletion(device, "a.txt");
  ScriptDeletion(device, "c.txt");
  PointAt(device);
  Fill({"a.txt1234567890", "b.txt", "c.txt  12", "new.txt"}, {0, 2, 3});

  const Outcome outcome = engine.DeleteMarked({"a.txt", "c.txt"});

  EXPECT_EQ(device.Received(), "DL_NSa.txtDL_NSc.txt");
  EXPECT_EQ(AllShown(), (std::vector<ShownStatus>{{StatusKind::kDeleting, "a.txt"},
                                                  {StatusKind::kDeleting, "c.txt"},
                                                  {StatusKind::kAllDeleted}}));
  EXPECT_TRUE(outcome.ok());
  EXPECT_EQ(outcome.filesDeleted, 2u);
  EXPECT_FALSE(client.Connected());
}

// Each file's end is told to the host once, in order: deleted, skipped with the device's code,
// refused with the device's text (when asked, or once named), failed.
TEST_F(EngineDelete, TellsEachFilesEnd) {
  struct Case {
    const char* what;
    std::function<void(ScriptedDevice&)> script;  // after a.txt has been deleted
    std::vector<EndedFile> after;                 // the ends after a.txt's
  };
  const Case cases[] = {
      {"skipped, then refused when named",
       [](ScriptedDevice& d) {
         d.Expect("DL_NS").Send(Response(1234));
         d.Expect("DL_NS").Send(Response(9997)).Expect("c.txt").Send(Response(9999, "Zamceno"));
       },
       {{FileEnd::kSkipped, "b.txt", "1234"}, {FileEnd::kRefused, "c.txt", "Zamceno"}}},
      {"refused when asked",
       [](ScriptedDevice& d) { d.Expect("DL_NS").Send(Response(9999, "Ne")); },
       {{FileEnd::kRefused, "b.txt", "Ne"}}},
      {"the device closes",
       [](ScriptedDevice& d) { d.Expect("DL_NS").Close(); },
       {{FileEnd::kFailed, "b.txt"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host.fileResults.clear();
    ScriptedDevice device;
    device.Accept();
    ScriptDeletion(device, "a.txt");
    c.script(device);
    PointAt(device);
    Fill({"a.txt", "b.txt", "c.txt", "d.txt"}, {0, 1, 2, 3});

    engine.DeleteMarked({"a.txt", "b.txt", "c.txt", "d.txt"});

    std::vector<EndedFile> expected = {{FileEnd::kDeleted, "a.txt"}};
    expected.insert(expected.end(), c.after.begin(), c.after.end());
    EXPECT_EQ(Ended(host.fileResults), expected);
    device.Received();
  }
}

// Each way a delete fails: its status, and whether it switches the timer on
// (only when automatic downloading is on). A failed delete leaves the list as it was, not to
// be read anew.
TEST_F(EngineDelete, EveryFailureFollowsItsRules) {
  struct Case {
    const char* name;
    std::function<void(ScriptedDevice&)> script;  // after a.txt has been deleted
    std::string wire;
    ShownStatus status;
    bool timerOn;
  };
  const Case cases[] = {
      {"refused announcement",
       [](ScriptedDevice& d) { d.Expect("DL_NS").Send(Response(9999, "Ne")); },
       "DL_NSa.txtDL_NS",
       {StatusKind::kDeviceText, "Ne"},
       false},
      {"failed read after announcement",
       [](ScriptedDevice& d) { d.Expect("DL_NS").Close(); },
       "DL_NSa.txtDL_NS",
       {StatusKind::kDeleteFailed, "b.txt"},
       true},
      {"refused name",
       [](ScriptedDevice& d) {
         d.Expect("DL_NS").Send(Response(9997)).Expect("b.txt").Send(Response(9999, "x"));
       },
       "DL_NSa.txtDL_NSb.txt",
       {StatusKind::kDeleteFailed, "b.txt"},
       true},
      {"failed read after name",
       [](ScriptedDevice& d) {
         d.Expect("DL_NS").Send(Response(9997)).Expect("b.txt").Send("bad!0000");
       },
       "DL_NSa.txtDL_NSb.txt",
       {StatusKind::kDeleteFailed, "b.txt"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedDevice device;
    device.Accept();
    ScriptDeletion(device, "a.txt");
    c.script(device);
    PointAt(device);
    host.automatic = true;
    host.timerOn = false;
    Fill({"a.txt", "b.txt", "c.txt"}, {0, 1, 2});

    const Outcome outcome = engine.DeleteMarked(MarkedFileNames(list));

    EXPECT_EQ(device.Received(), c.wire);
    EXPECT_EQ(Shown(host.Last()), c.status);
    EXPECT_EQ(host.timerOn, c.timerOn);
    EXPECT_FALSE(outcome.ok());
    EXPECT_EQ(list.Count(), 3);
    EXPECT_FALSE(client.Connected());
  }
}

// Codes other than go-ahead and refusal skip the file; the delete still ends
// as a success that dealt with files, so the list is to be read anew.
TEST_F(EngineDelete, SkippedFilesStillEndInSuccess) {
  ScriptedDevice device;
  device.Accept().Expect("DL_NS").Send(Response(9998)).Expect("DL_NS").Send(Response(17));
  PointAt(device);
  Fill({"a.txt", "b.txt"}, {0, 1});

  const Outcome outcome = engine.DeleteMarked(MarkedFileNames(list));

  EXPECT_EQ(device.Received(), "DL_NSDL_NS");
  EXPECT_TRUE(outcome.ok());
  EXPECT_EQ(outcome.filesSkipped, 2u);
  EXPECT_EQ(Shown(host.Last()), ShownStatus{StatusKind::kAllDeleted});
}

}  // namespace
}  // namespace kavos::test
