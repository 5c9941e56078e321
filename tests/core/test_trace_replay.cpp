// A run of kavos traced against a misbehaving emulator, then replayed from its trace: kavos
// ends the same way, prints the same, stores the same files, and reads the same bytes. A
// client that departs from the recording is told where.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>

#include "common/ByteFiles.h"
#include "support/ChildProcess.h"
#include "support/EmulatorUnderTest.h"
#include "support/TempDir.h"
#include "support/TraceEvents.h"

namespace kavos::test {
namespace {

namespace fs = std::filesystem;

struct KavosRun {
  int exitCode;
  std::string out;
  std::string err;
  std::map<std::string, std::string> files;  // the download folder's, by name
};

std::string Pattern(std::size_t size, char first) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(first + i % 23);
  return bytes;
}

class TraceReplay : public testing::Test {
 protected:
  TraceReplay() {
    fs::create_directories(deviceDir_);
    WriteBytes(deviceDir_ / "alpha.txt", Pattern(2500, 'a'));  // three packets, the last short
    WriteBytes(deviceDir_ / "beta.csv", "name;size\r\n");
    WriteBytes(deviceDir_ / "gamma.dat", Pattern(1024, 'A'));
  }

  // Runs kavos against 127.0.0.1:port with a fresh download folder and register.
  KavosRun Kavos(uint16_t port, std::vector<std::string> arguments) {
    fs::remove_all(downloads_);
    fs::create_directories(downloads_);
    fs::remove(register_);
    std::ofstream(settings_, std::ios::binary)
        << "[KAVOS]\r\nip=127.0.0.1\r\nport=" << port << "\r\nDir=" << (downloads_ / "").string()
        << "\r\n";
    arguments.insert(arguments.begin(),
                     {"--settings", settings_.string(), "--register", register_.string()});
    ChildProcess child(KAVOS_CONSOLE_EXECUTABLE, arguments);
    KavosRun run{child.Wait(), child.Out(), child.Err(), {}};
    // The target's port differs between the runs; a failure's message names it.
    run.err = std::regex_replace(run.err, std::regex(":" + std::to_string(port)), ":PORT");
    for (const auto& entry : fs::directory_iterator(downloads_)) {
      run.files[entry.path().filename().string()] = ReadBytes(entry.path());
    }
    return run;
  }

  TempDir temp_;
  fs::path deviceDir_ = temp_ / "device";
  fs::path downloads_ = temp_ / "downloads";
  fs::path settings_ = temp_ / "inici.ini";
  fs::path register_ = temp_ / "downloaded.txt";
  fs::path trace_ = temp_ / "trace.txt";
};

TEST_F(TraceReplay, KavosRunsAgainAsRecorded) {
  struct Case {
    const char* what;
    EmulatorUnderTest::Adjust faults;
    std::vector<std::string> arguments;
    std::string recordedSign;  // a piece of the trace that shows the case happened
  };
  using emulator::EmulatorOptions;
  const Case cases[] = {
      {"faults kavos gets over",
       [](EmulatorOptions& o) {
         o.faults.malformedPacket = 1;
         o.faults.duplicatePacket = 2;
         o.faults.oversizedPacket = 3;
       },
       {"get", "--all"},
       "length 1033"},
      {"a device that closes in a download",
       [](EmulatorOptions& o) { o.faults.closeAfter = 6; },
       {"get", "--all"},
       "read failed: Connection Closed Gracefully."},
      {"a refused list",
       [](EmulatorOptions& o) { o.faults.refuseList = "Disk zaneprázdněn"; },
       {"list"},
       "code 9999 length 17 \"Disk zaneprázdněn\""},
      {"a delete", nullptr, {"delete", "--yes", "beta.csv"}, "> \"beta.csv\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> traced = {"--trace", trace_.string(), "--trace-data"};
    traced.insert(traced.end(), c.arguments.begin(), c.arguments.end());
    KavosRun original;
    {
      EmulatorUnderTest device(deviceDir_, c.faults);
      original = Kavos(device.Port(), traced);
    }
    const std::vector<std::string> recorded = TraceFileEvents(trace_);
    EXPECT_NE(ReadBytes(trace_).find(c.recordedSign), std::string::npos) << ReadBytes(trace_);
    const fs::path again = temp_ / "again.txt";
    traced[1] = again.string();
    EmulatorUnderTest replay(temp_.path(), [&](EmulatorOptions& o) { o.replay = trace_; });
    const KavosRun replayed = Kavos(replay.Port(), traced);

    EXPECT_EQ(replayed.exitCode, original.exitCode);
    EXPECT_EQ(replayed.out, original.out);
    EXPECT_EQ(replayed.err, original.err);
    EXPECT_EQ(replayed.files, original.files);
    EXPECT_EQ(TraceFileEvents(again), recorded);
    EXPECT_EQ(replay.StopAndReadLog().find("departs"), std::string::npos);
  }
}

TEST_F(TraceReplay, AClientThatDepartsFromTheRecordingIsToldWhere) {
  {
    EmulatorUnderTest device(deviceDir_);
    ASSERT_EQ(Kavos(device.Port(), {"--trace", trace_.string(), "list"}).exitCode, 0);
  }
  EmulatorUnderTest replay(temp_.path(), [&](emulator::EmulatorOptions& o) { o.replay = trace_; });

  const KavosRun run = Kavos(replay.Port(), {"test"});

  EXPECT_NE(run.exitCode, 0);
  // Line 6: three comments, the connect, "connected", then the list's first word.
  EXPECT_NE(replay.StopAndReadLog().find("warning: #1 the client departs from the recording: it "
                                         "writes \"TEST\" where the recording has \"NS_ALL\" "
                                         "(line 6)"),
            std::string::npos);
}

TEST_F(TraceReplay, ATraceThatCannotBeWrittenStopsKavosBeforeItConnects) {
  const fs::path trace = temp_ / "no such folder" / "trace.txt";

  // Nothing listens on port 1 of this machine: a connect would fail with exit code 3.
  const KavosRun run = Kavos(1, {"--trace", trace.string(), "test"});

  EXPECT_EQ(run.exitCode, 2);
  EXPECT_TRUE(run.err.starts_with("kavos: cannot write the trace " + trace.string() + ": "))
      << run.err;
}

}  // namespace
}  // namespace kavos::test
