// kavos check run as a process against the emulator on 127.0.0.1: a healthy device's report
// and exit code, a deviation's line and exit code, a closed port, the shape of --json, and
// the trace of its exchanges.
// What the probe finds for each of the emulator's faults is checked in-process
// (test_probe.cpp).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "console/ConsoleOptions.h"
#include "probe/Probe.h"
#include "support/ChildProcess.h"
#include "support/EmulatorUnderTest.h"
#include "support/ScriptedDevice.h"
#include "support/TempDir.h"
#include "support/TraceEvents.h"

namespace kavos::test {
namespace {

namespace fs = std::filesystem;

struct Outcome {
  int exitCode;
  std::string out;
  std::string err;
};

// Splits at newlines without an empty last entry, since getline yields nothing after a final
// newline: "a\nb\n" gives {"a", "b"}. That is why lines.back() below can be compared with the
// verdict itself.
std::vector<std::string> Lines(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Each test gets a fresh device folder with two files, and a separate folder for the settings and
// the register, so a run's own records never appear among the device's files.
class ConsoleCheck : public testing::Test {
 protected:
  ConsoleCheck() {
    WriteBytes(device_ / "A.TXT", "hello");
    // 3000 bytes need more than one packet, which the five bytes of A.TXT do not; the trace test
    // relies on this file being the one downloaded.
    WriteBytes(device_ / "B.JPG", std::string(3000, 'b'));
  }

  Outcome Kavos(uint16_t port, std::vector<std::string> arguments) const {
    // The temporary stream closes at the end of this statement, so the settings are on disk before
    // the child starts. Binary mode keeps "\r\n" as written on every platform.
    std::ofstream(settings_, std::ios::binary)
        << "[KAVOS]\r\nip=127.0.0.1\r\nport=" << port << "\r\n";
    arguments.insert(arguments.begin(),
                     {"--settings", settings_.string(), "--register", register_.string()});
    ChildProcess child(KAVOS_CONSOLE_EXECUTABLE, arguments);
    const int exitCode = child.Wait();
    return {exitCode, child.Out(), child.Err()};
  }

  TempDir device_;
  // Must stay declared above the two paths: members are initialized in declaration order, and both
  // are built from this folder.
  TempDir records_;
  fs::path settings_ = records_ / "inici.ini";
  fs::path register_ = records_ / "downloaded.txt";
};

TEST_F(ConsoleCheck, AHealthyDeviceIsAllOkAndNothingIsChanged) {
  EmulatorUnderTest emulator(device_.path());
  const std::string device = "127.0.0.1:" + std::to_string(emulator.Port());

  const Outcome plain = Kavos(emulator.Port(), {"check"});
  EXPECT_EQ(plain.exitCode, console::kExitDone) << plain.out << plain.err;
  EXPECT_EQ(plain.err, "");
  const std::vector<std::string> lines = Lines(plain.out);
  // Stops the test here if lines are missing: the size() - 2 below would wrap around on a shorter
  // list, and with four lines the loop still checks one finding.
  ASSERT_GE(lines.size(), 4u) << plain.out;
  EXPECT_EQ(lines.front(), "device " + device);
  EXPECT_EQ(lines.back(), "all ok");
  // The text has 25 characters, matching the length in header "00259997" (0025, then code 9997).
  // In UTF-8 the last letter takes two bytes, so the printed line is one byte longer than the
  // answer received.
  EXPECT_EQ(lines[lines.size() - 2], "test text: KAVOS emulator, 2 soubor\u016f");
  // Skips the device line in front and the two closing lines, the test text and the verdict.
  for (std::size_t i = 1; i + 2 < lines.size(); ++i) {
    EXPECT_TRUE(lines[i].starts_with("ok        ")) << lines[i];
  }
  EXPECT_NE(plain.out.find("ok        connection test: sent \"TEST\"; received \"00259997\" "
                           "(code 9997, length 25); expected a text answer"),
            std::string::npos)
      << plain.out;

  // Runs against the same emulator as the plain check, so a file count still at 2 also shows that
  // the first run removed nothing.
  const Outcome json = Kavos(emulator.Port(), {"check", "--json"});
  EXPECT_EQ(json.exitCode, console::kExitDone) << json.err;
  const nlohmann::json report = nlohmann::json::parse(json.out);
  EXPECT_EQ(report["device"], device);
  EXPECT_EQ(report["verdict"], "ok");
  EXPECT_EQ(report["testText"], "KAVOS emulator, 2 soubor\u016f");
  EXPECT_EQ(report["notChecked"], nlohmann::json::array());
  EXPECT_GT(report["responseTimes"]["count"], 0);
  EXPECT_LE(report["responseTimes"]["medianMs"], report["responseTimes"]["percentile95Ms"]);
  EXPECT_EQ(report["split"]["headersAlone"], 0);
  ASSERT_GE(report["findings"].size(), 9u);
  const nlohmann::json& test = report["findings"][0];
  // Compares the whole object, so an added or missing key fails as well; key order does not
  // matter.
  EXPECT_EQ(test,
            (nlohmann::json{{"step", "connection test"},
                            {"verdict", "ok"},
                            {"sent", "TEST"},
                            {"received", {{"header", "00259997"}, {"code", 9997}, {"length", 25}}},
                            {"expected", "a text answer, shown whatever its code"},
                            {"reason", "answered with 25 bytes of text"}}));
  for (const nlohmann::json& finding : report["findings"]) EXPECT_EQ(finding["verdict"], "ok");

  EXPECT_TRUE(fs::exists(device_ / "A.TXT"));
  EXPECT_TRUE(fs::exists(device_ / "B.JPG"));
  // The check downloads a file, yet must not enter it in the register.
  EXPECT_FALSE(fs::exists(register_));
}

TEST_F(ConsoleCheck, ADeviationEndsWithExitCode1AndAClosedPortWith3) {
  {
    // The refusal text is sent back as the answer: "Nelze" is five bytes, hence "00059999" below.
    // The enclosing block ends this emulator before the closed port is tried.
    EmulatorUnderTest emulator(device_.path(), [](auto& o) { o.faults.refuseDelete = "Nelze"; });
    const Outcome run = Kavos(emulator.Port(), {"check"});
    EXPECT_EQ(run.exitCode, console::kExitFailed) << run.out << run.err;
    // The newlines at both ends make this match a complete line of the report.
    EXPECT_NE(run.out.find("\ndeviation delete request: sent \"DL_NS\"; received \"00059999\" "
                           "(code 9999, length 5); expected 9997, the go-ahead; the device "
                           "refused to delete: Nelze\n"),
              std::string::npos)
        << run.out;
    EXPECT_TRUE(run.out.ends_with("\n1 deviation\n")) << run.out;
    EXPECT_TRUE(fs::exists(device_ / "A.TXT"));
  }
  const uint16_t closed = UnusedLoopbackPort();
  for (const char* json : {"", "--json"}) {
    // An empty string stands for the plain run and is left out, as passing it would give the child
    // an extra empty argument.
    const Outcome run = Kavos(closed, json[0] ? std::vector<std::string>{"check", json}
                                              : std::vector<std::string>{"check"});
    EXPECT_EQ(run.exitCode, console::kExitNoConnection) << run.out << run.err;
    // Even with --json nothing goes to standard output, so a caller gets no partial report.
    EXPECT_EQ(run.out, "");
    // rfind with position 0 tests for a prefix; the reason after the last colon is left open.
    EXPECT_EQ(
        run.err.rfind("kavos: could not connect to 127.0.0.1:" + std::to_string(closed) + ": ", 0),
        0u)
        << run.err;
  }
}

// --trace records every connection the check opens, each from its connect to its end.
TEST_F(ConsoleCheck, ATraceHoldsEveryExchangeOfTheCheck) {
  EmulatorUnderTest emulator(device_.path());
  const fs::path trace = records_ / "trace.txt";
  const Outcome run = Kavos(emulator.Port(), {"--trace", trace.string(), "check"});
  ASSERT_EQ(run.exitCode, console::kExitDone) << run.out << run.err;

  const std::vector<std::string> events = TraceFileEvents(trace);
  // Matches whole events, so "connect" does not count "connected".
  const auto count = [&](const std::string& event) {
    return std::count(events.begin(), events.end(), event);
  };
  // The connection test, the list, the download, the delete request, and the two series: each
  // connection traced from its connect to its close, and every request answered in the trace.
  EXPECT_EQ(count("connect"), 6) << ReadBytes(trace);
  // Collects first letters, so one complete connection adds "ccd". Two that overlapped would give
  // something like "ccccdd", which fails the comparison below even though the totals agree.
  std::string opened;
  int requests = 0, responses = 0;
  for (const std::string& event : events) {
    if (event == "connect" || event == "connected" || event == "disconnect") opened += event[0];
    requests += event.starts_with("> ");
    responses += event.starts_with("< ");
  }
  std::string eachOpenedThenClosed;
  for (int i = 0; i < 6; ++i) eachOpenedThenClosed += "ccd";
  EXPECT_EQ(opened, eachOpenedThenClosed);
  EXPECT_EQ(responses, requests);
  // One request from the connection test, plus kSeriesLength from each of the two series.
  EXPECT_EQ(count("> \"TEST\""), 1 + 2 * probe::kSeriesLength);
  for (const char* request : {"> \"NS_ALL\"", "> \"SS_NS\"", "> \"SS0\"", "> \"DL_NS\""}) {
    EXPECT_EQ(count(request), 1) << request;
  }
  EXPECT_EQ(count("> \"B.JPG\""), 1);  // the smallest file of at least two packets
}

}  // namespace
}  // namespace kavos::test
