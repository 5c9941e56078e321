// The probe behind `kavos check`, in the test's process against the emulator: a healthy
// device is all ok, each of the emulator's faults shows as its own finding, and neither the
// device's folder nor this computer's disk is changed. The entry convention is checked on its
// own, entries in, findings out, with entries no emulator folder can give.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "console/Check.h"
#include "console/ConsoleOptions.h"
#include "probe/EntryRules.h"
#include "probe/Probe.h"
#include "support/EmulatorUnderTest.h"
#include "support/ScriptedDevice.h"
#include "support/TempDir.h"

namespace kavos::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using probe::Finding;
using probe::Report;
using probe::Verdict;

// A silent packet costs one read time-out: short here, long enough for any answer on a loaded
// machine.
constexpr auto kReadTimeout = 1000ms;

std::map<std::string, std::string> FolderContents(const fs::path& folder) {
  std::map<std::string, std::string> contents;
  for (const auto& entry : fs::directory_iterator(folder)) {
    contents[entry.path().filename().string()] = ReadBytes(entry.path());
  }
  return contents;
}

std::string Describe(const Report& report) {
  std::string text;
  for (const Finding& finding : report.findings) text += console::FindingLine(finding) + "\n";
  for (const std::string& what : report.notChecked) text += "not checked: " + what + "\n";
  return text;
}

const Finding* FindingOf(const Report& report, const std::string& step) {
  const auto found = std::find_if(report.findings.begin(), report.findings.end(),
                                  [&](const Finding& finding) { return finding.step == step; });
  return found == report.findings.end() ? nullptr : &*found;
}

#ifdef _WIN32
// Wine does not acknowledge at once, so there the cost cannot be measured (Windows can).
const std::string kSplitReason = "headers came without their payload";
#else
const std::string kSplitReason =
    "headers came without their payload, each payload waiting for the header's acknowledgement: "
    "a client that delays its acknowledgements waits about";
#endif

class ProbeTest : public testing::Test {
 protected:
  ProbeTest() {
    WriteBytes(device_ / "A.TXT", "hello");
    std::string bytes(2000, '\0');  // two packets of the emulator's 1024 bytes
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
    WriteBytes(device_ / "B.JPG", bytes);
  }

  // Probes an emulator of the device's folder, set as `adjust` says, and checks that the probe
  // left the folder and the temporary folder as they were.
  Report Probe(const EmulatorUnderTest::Adjust& adjust = nullptr,
               std::size_t mostEntries = probe::kMostEntries) {
    const auto before = FolderContents(device_.path());
    EmulatorUnderTest emulator(device_.path(), adjust);
    probe::ProbeSettings settings;
    settings.host = "127.0.0.1";
    settings.port = emulator.Port();
    settings.readTimeout = kReadTimeout;
    settings.temporaryParent = temporary_.path();
    settings.mostEntries = mostEntries;
    const Report report = probe::RunProbe(settings);
    EXPECT_EQ(FolderContents(device_.path()), before) << "the device's folder changed";
    EXPECT_TRUE(fs::is_empty(temporary_.path())) << "the download was left behind";
    return report;
  }

  TempDir device_;
  TempDir temporary_;
};

TEST_F(ProbeTest, AHealthyDeviceIsAllOk) {
  const Report report = Probe();

  EXPECT_EQ(report.Worst(), Verdict::kOk) << Describe(report);
  EXPECT_EQ(console::CheckExitCode(report), console::kExitDone);
  EXPECT_TRUE(report.notChecked.empty()) << Describe(report);
  std::vector<std::string> steps;
  for (const Finding& finding : report.findings) steps.push_back(finding.step);
  EXPECT_EQ(steps, (std::vector<std::string>{"connection test", "list", "download request",
                                             "packet asked again", "download", "delete request",
                                             "response times", "split responses", "entries"}))
      << Describe(report);
  const Finding* download = FindingOf(report, "download");
  ASSERT_NE(download, nullptr);
  EXPECT_EQ(download->reason,
            "B.JPG: 2000 bytes in 2 packets, as listed; stored in a temporary "
            "folder, then removed");
  ASSERT_TRUE(download->received);
  EXPECT_EQ(download->received->header, "00009998");
  EXPECT_EQ(FindingOf(report, "packet asked again")->reason, "packet 1 again, the same 1024 bytes");
  EXPECT_EQ(report.testText, "KAVOS emulator, 2 soubor\u016f");
  ASSERT_TRUE(report.times);
  EXPECT_GE(report.times->count, 10u);
  ASSERT_TRUE(report.split);
  EXPECT_EQ(report.split->headersAlone, 0);
}

// Each of the emulator's faults, one at a time: the finding that names it, and the exit code
// kavos gives such a report.
TEST_F(ProbeTest, EachFaultOfTheDeviceHasItsFinding) {
  struct Case {
    const char* fault;
    EmulatorUnderTest::Adjust adjust;
    std::string step;
    Verdict verdict;
    std::string reason;  // a part of the finding's reason
  };
  const Case cases[] = {
      {"--delay", [](auto& o) { o.faults.delay = 120ms; }, "response times", Verdict::kDeviation,
       ": slow; a download of 1000 packets (about 1 MB) takes"},
      {"--duplicate-packet", [](auto& o) { o.faults.duplicatePacket = 2; }, "packet 2",
       Verdict::kDeviation, "packet 2 again after its SS1"},
      {"--silent-packet", [](auto& o) { o.faults.silentPacket = 2; }, "packet 2", Verdict::kFault,
       "nothing for 1 s, the read time-out; the client asks for it again (SS0)"},
      {"--malformed-packet", [](auto& o) { o.faults.malformedPacket = 2; }, "packet 2",
       Verdict::kFault, "a header field the client cannot read as a number"},
      {"--oversized-packet", [](auto& o) { o.faults.oversizedPacket = 2; }, "packet 2",
       Verdict::kFault, "a payload of 1033 bytes, more than the client's buffer of 1032"},
      {"--close-after", [](auto& o) { o.faults.closeAfter = 2; }, "list", Verdict::kFault,
       "the device closed the connection, after 2 entries"},
      {"--refuse-download", [](auto& o) { o.faults.refuseDownload = "Zamčeno"; },
       "download request", Verdict::kDeviation, "the device refused to send B.JPG: Zamčeno"},
      {"--refuse-delete", [](auto& o) { o.faults.refuseDelete = "Nelze"; }, "delete request",
       Verdict::kDeviation, "the device refused to delete: Nelze"},
      {"--refuse-list", [](auto& o) { o.faults.refuseList = "Zaneprázdněn"; }, "list",
       Verdict::kDeviation, "the device refused the list: Zaneprázdněn"},
      {"--fault-rate, --seed",
       [](auto& o) {
         o.faults.faultRate = 1;
         o.faults.seed = 1;
       },
       "connection test", Verdict::kFault, "the device closed the connection"},
      {"--split-writes", [](auto& o) { o.splitWrites = true; }, "split responses",
       Verdict::kDeviation, kSplitReason},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    const Report report = Probe(c.adjust);
    const bool found =
        std::any_of(report.findings.begin(), report.findings.end(), [&](const Finding& finding) {
          return finding.step == c.step && finding.verdict == c.verdict &&
                 finding.reason.find(c.reason) != std::string::npos;
        });
    EXPECT_TRUE(found) << Describe(report);
    EXPECT_EQ(console::CheckExitCode(report), console::kExitFailed);
  }
}

// A list longer than the probe was told to read: the probe says where it stopped and that the
// rest went unchecked, and judges what it read.
TEST_F(ProbeTest, AListLongerThanTheProbeReadsIsLeftUncheckedPastItsBound) {
  WriteBytes(device_ / "C.TXT", "more");

  const Report report = Probe(nullptr, /*mostEntries=*/2);

  const Finding* list = FindingOf(report, "list");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->verdict, Verdict::kOk);
  EXPECT_EQ(list->reason, "2 entries and more");
  EXPECT_EQ(
      report.notChecked,
      std::vector<std::string>{"the list beyond its first 2 entries: the probe reads no further"});
  EXPECT_EQ(report.Worst(), Verdict::kOk) << Describe(report);
  EXPECT_EQ(FindingOf(report, "entries")->reason, "2 entries, each as expected");
}

// A list longer than the client takes is a deviation: the client fails such a read.
TEST_F(ProbeTest, AListLongerThanTheClientTakesIsADeviation) {
#ifdef _WIN32
  // The rule is the same on every system; its 65,536 round trips take nearly a minute under Wine.
  GTEST_SKIP() << "65,536 round trips to the emulator: checked on Linux";
#endif
  const Report report = Probe([](auto& o) { o.faults.endlessList = 5; });

  const Finding* list = FindingOf(report, "list");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->verdict, Verdict::kDeviation);
  EXPECT_EQ(list->reason,
            std::to_string(kMostListEntries) +
                " entries and more: the client fails a read there, as of a list that does not end");
}

TEST_F(ProbeTest, AClosedPortIsUnreachable) {
  probe::ProbeSettings settings;
  settings.host = "127.0.0.1";
  settings.port = UnusedLoopbackPort();
  const Report report = probe::RunProbe(settings);
  EXPECT_TRUE(report.unreachable);
  EXPECT_TRUE(report.findings.empty());
}

// Entries no emulator lists: each departure from the convention is its own finding, naming the
// entry; entries that keep it give none.
TEST(ProbeEntries, EachDepartureFromTheConventionIsNamed) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"A.TXT      1234", ""},
      {"README     12", "no '.' and extension"},
      {".TXT 5", "no name before the '.'"},
      {"A.TX", "fewer than 3 characters after the '.'"},
      {"B.TXT12345678901",
       "11 characters after the extension, more than 10: the client takes "
       "\"B.TXT1\""},
      {"A.B.TXT 5", "a second '.' in the name or its extension: the client takes \"A.B.T\""},
      {"A:B.TXT 5", "holds '/', '\\' or ':'"},
      {"\x81X.TXT 5", "byte 0x81 at position 1 is no character of code page 1250"},
      {"C\tD.TXT 5", "byte 0x09 at position 2 is a control character"},
      {std::string("Z.TXT\0junk", 10), "a zero byte at position 6"},
      {"A.TXT         9", "the same file name as entry 1"},
      {"E.DAT         0", "listed as 0 bytes"},
      {"", "an empty entry"},
  };
  std::vector<std::string> entries;
  for (const auto& [entry, problem] : cases) entries.push_back(entry);
  const std::vector<Finding> findings = probe::EntryFindings(entries);

  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].first);
    std::vector<const Finding*> own;
    for (const Finding& finding : findings) {
      if (finding.step == "entry " + std::to_string(i + 1)) own.push_back(&finding);
    }
    if (cases[i].second.empty()) {
      EXPECT_TRUE(own.empty());
      continue;
    }
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(own[0]->verdict, Verdict::kDeviation);
    EXPECT_NE(own[0]->reason.find(cases[i].second), std::string::npos) << own[0]->reason;
  }
  EXPECT_EQ(findings.size(), cases.size() - 1);

  const std::vector<Finding> fine = probe::EntryFindings({"A.TXT 1", "B.TXT 22"});
  ASSERT_EQ(fine.size(), 1u);
  EXPECT_EQ(fine[0].step, "entries");
  EXPECT_EQ(fine[0].verdict, Verdict::kOk);
}

// The file the probe downloads: the smallest of at least two packets, else the smallest with
// bytes, else an empty one, else one whose size is not given; never one off the convention.
TEST(ProbeEntries, TheDownloadIsTheSmallestFileOfTwoPacketsOrMore) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"S.TXT 500", "L.TXT 90000", "M.TXT 2000", "E.TXT 0"}, "M.TXT"},
      {{"E.TXT 0", "T.TXT 5", "S.TXT 500"}, "T.TXT"},
      {{"X.TXT", "E.TXT 0"}, "E.TXT"},
      {{"X.TXT", "Y.TXT 12 kB"}, "X.TXT"},
      {{"A.B.TXT 5000", "\x81.TXT 5000", "N.TXT 9"}, "N.TXT"},
      {{"README 5000"}, ""},
  };
  for (const auto& [entries, chosen] : cases) {
    SCOPED_TRACE(entries.front());
    const auto choice = probe::ChooseDownload(entries);
    EXPECT_EQ(choice ? choice->name : "", chosen);
  }
}

}  // namespace
}  // namespace kavos::test
