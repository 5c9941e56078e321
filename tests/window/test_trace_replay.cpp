// The window traced against a misbehaving emulator, then run again against the replay of its
// trace: the same statuses, the same files, the same bytes read.
#include <QComboBox>
#include <QToolButton>
#include <map>

#include "common/ByteFiles.h"
#include "link/WireTrace.h"
#include "support/EmulatorUnderTest.h"
#include "support/FormFixture.h"
#include "support/TraceEvents.h"

namespace kavos::test {
namespace {

namespace fs = std::filesystem;

// What a round shows and leaves.
struct Seen {
  std::vector<std::string> statuses;
  std::vector<std::string> entries;
  std::map<std::string, std::string> files;
  std::vector<std::string> downloaded;  // the register's names
  QStringList errors;
};

class WindowTraceReplay : public FormTest {
 protected:
  WindowTraceReplay() {
    fs::create_directories(deviceDir_);
    WriteBytes(deviceDir_ / "alpha.txt", std::string(2500, 'a'));  // three packets
    WriteBytes(deviceDir_ / "beta.csv", "name;size\r\n");
  }

  // Reads the disk, downloads what is not yet downloaded, deletes beta.csv, tests the
  // connection: each step's status, and what is left.
  Seen Round(uint16_t port, const fs::path& trace) {
    fs::remove_all(downloads_);
    fs::create_directories(downloads_);
    fs::remove(dir / "downloaded.txt");
    dialogs.errors.clear();
    WriteSettings(LoopbackSettings(port, "Dir=" + (downloads_ / "").string() + "\r\n"));
    const auto wire = WireTrace::ToFile(trace, /*wholeData=*/true, "window test");
    CreateForm().SetWireTrace(wire.get());
    // The emulator and the replay keep real time: a silence costs a real time-out, kept short.
    form->IdTCPClient1.ReadTimeout = std::chrono::milliseconds(400);
    Seen seen;
    auto step = [&](auto action) {
      action();
      seen.statuses.push_back(form->StatusText().toStdString());
    };
    step([&] { ClickRead(); });
    seen.entries = Entries();
    step([&] {
      ChooseMarking(Marking::kNotDownloaded);
      ClickDownload();
    });
    step([&] {
      ChooseMarking(Marking::kNone);
      form->CheckListBox1->Entries().SetMarked(1, true);  // beta.csv
      ClickDelete();
    });
    step([&] { ClickTest(); });
    form.reset();
    for (const auto& entry : fs::directory_iterator(downloads_)) {
      seen.files[entry.path().filename().string()] = ReadBytes(entry.path());
    }
    seen.downloaded = RegisteredNames();
    seen.errors = dialogs.errors;
    return seen;
  }

  fs::path deviceDir_ = dir / "device";
  fs::path downloads_ = dir / "downloads";
};

TEST_F(WindowTraceReplay, TheWindowRunsAgainAsRecorded) {
  const fs::path trace = dir / "trace.txt", again = dir / "again.txt";
  Seen original;
  {
    // A silence (the window asks again after its read time-out), a header it cannot read,
    // a packet over its buffer.
    EmulatorUnderTest device(deviceDir_, [](emulator::EmulatorOptions& o) {
      o.faults.silentPacket = 1;
      o.faults.malformedPacket = 2;
      o.faults.oversizedPacket = 3;
    });
    original = Round(device.Port(), trace);
  }
  EmulatorUnderTest replay(dir.path(), [&](emulator::EmulatorOptions& o) { o.replay = trace; });
  const Seen replayed = Round(replay.Port(), again);

  EXPECT_EQ(replayed.statuses, original.statuses);
  EXPECT_EQ(replayed.entries, original.entries);
  EXPECT_EQ(replayed.files, original.files);
  EXPECT_EQ(replayed.downloaded, original.downloaded);
  EXPECT_EQ(replayed.errors, original.errors);
  EXPECT_EQ(TraceFileEvents(again), TraceFileEvents(trace));
  EXPECT_EQ(replay.StopAndReadLog().find("departs"), std::string::npos);
  // The round met the faults and went as they allow: the file came whole, beta.csv was deleted
  // on the device.
  const std::string recorded = ReadBytes(trace);
  for (const char* sign : {"read failed: Read timed out.", "unreadable header", "length 1033"}) {
    EXPECT_NE(recorded.find(sign), std::string::npos) << sign;
  }
  EXPECT_EQ(original.files.at("alpha.txt"), std::string(2500, 'a'));
  EXPECT_FALSE(fs::exists(deviceDir_ / "beta.csv"));
}

}  // namespace
}  // namespace kavos::test
