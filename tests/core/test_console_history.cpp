// kavos and the records beside its register, run as a process against the emulator on
// 127.0.0.1: the download history that get writes and history prints, forget, and a history
// that cannot be written.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>

#include "common/ByteFiles.h"
#include "console/ConsoleOptions.h"
#include "records/DownloadHistory.h"
#include "support/ChildProcess.h"
#include "support/EmulatorUnderTest.h"
#include "support/RegisterNames.h"
#include "support/TempDir.h"

namespace kavos::test {
namespace {

namespace fs = std::filesystem;
using console::kExitDone;
using console::kExitFailed;

struct KavosRun {
  int exitCode;
  std::string out;
  std::string err;
};

// The search resumes one character past each match, so overlapping matches count too: "aa" occurs
// twice in "aaa". An empty part would count every position and the end, 3 for "ab", and still
// stop.
std::size_t Occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// Each test gets its own temporary folder, device folder, register and emulator, so the register
// and history one test leaves are not seen by the next.
class ConsoleHistoryTest : public ::testing::Test {
 protected:
  // The members are built before this body runs, so the emulator already exists and its port can
  // go into the settings, while the device's two files are written only now. The settings stream
  // closes at the end of the body, before a test can start kavos.
  ConsoleHistoryTest() {
    fs::create_directories(device_);
    fs::create_directories(downloads_);
    WriteBytes(device_ / "A.TXT", "hello");
    WriteBytes(device_ / "B.JPG", std::string(3000, 'b'));
    std::ofstream settings(temp_ / "inici.ini", std::ios::binary);
    // Appending an empty path adds a trailing separator, so Dir is written as a folder.
    settings << "[KAVOS]\r\nip=127.0.0.1\r\nport=" << emulator_.Port()
             << "\r\nDir=" << (downloads_ / "").string() << "\r\n";
  }

  KavosRun Kavos(std::vector<std::string> arguments) const {
    // The list is taken by value, so only the copy changes. The two options go in front of the
    // command: {"history"} runs as --settings, its path, --register, its path, history.
    arguments.insert(arguments.begin(), {"--settings", (temp_ / "inici.ini").string(), "--register",
                                         register_.string()});
    ChildProcess child(KAVOS_CONSOLE_EXECUTABLE, arguments);
    // The process is waited for before its output is collected, so both texts belong to a finished
    // run.
    const int exitCode = child.Wait();
    return {exitCode, child.Out(), child.Err()};
  }

  // The names the register holds on disk, in its order.
  std::vector<std::string> RegisteredNames() const { return RegisterNames(register_); }

  // Order matters here: the paths below are built from temp_, and the emulator takes device_.
  // Destruction runs backwards, so the emulator goes before the folder it was given.
  TempDir temp_;
  fs::path device_ = temp_ / "device";
  fs::path downloads_ = temp_ / "downloads";
  fs::path register_ = temp_ / "downloaded.txt";
  EmulatorUnderTest emulator_{device_};
};

TEST_F(ConsoleHistoryTest, GetWritesEachStoredFileAndHistoryPrintsThem) {
  const KavosRun get = Kavos({"-q", "get", "--all"});
  ASSERT_EQ(get.exitCode, kExitDone) << get.err;

  // No option names the history: it is found in the folder that holds the register.
  const std::vector<HistoryLine> lines = ParseHistory(ReadFileBytes(temp_ / "history.csv"));
  // Asserted rather than expected, since the checks below index both lines.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].file, "A.TXT");
  EXPECT_EQ(lines[1].file, "B.JPG");
  EXPECT_EQ(lines[1].bytes, 3000u);
  EXPECT_EQ(lines[1].by, HistoryBy::kKavos);
  EXPECT_EQ(lines[1].device, "127.0.0.1:" + std::to_string(emulator_.Port()));

  const KavosRun json = Kavos({"history", "--json"});
  ASSERT_EQ(json.exitCode, kExitDone) << json.err;
  const nlohmann::json printed = nlohmann::json::parse(json.out);
  ASSERT_EQ(printed.size(), 2u);
  // JSON text is UTF-8, so the folder is compared through u8string; string() could give another
  // encoding on Windows.
  const std::u8string folder = downloads_.u8string();
  // The whole object is compared, so an added or missing key fails as well. The 5 bytes are
  // "hello", and cause is present as null for a stored file. The time is taken from the parsed
  // history because it differs on each run.
  EXPECT_EQ(printed[0], (nlohmann::json{{"time", lines[0].timeText},
                                        {"event", "stored"},
                                        {"by", "kavos"},
                                        {"device", lines[0].device},
                                        {"name", "A.TXT"},
                                        {"bytes", 5},
                                        {"folder", std::string(folder.begin(), folder.end())},
                                        {"cause", nullptr}}));

  const KavosRun plain = Kavos({"history"});
  // Only the first line is compared, the one for A.TXT. The folder is printed without the trailing
  // separator that Dir has in the settings.
  EXPECT_EQ(plain.out.substr(0, plain.out.find('\n')),
            lines[0].timeText + "  stored  kavos  A.TXT  5 bytes  " + downloads_.string());
  // A start later than every record still gives a valid empty array, not empty output.
  EXPECT_EQ(Kavos({"history", "--since", "2999-01-01", "--json"}).out, "[]\n");
  // A start before both records must change nothing, so the output is compared byte for byte with
  // the unfiltered one. Between them the two calls cover a date alone and a date with a time and
  // Z.
  EXPECT_EQ(Kavos({"history", "--since", "2000-01-01T00:00Z", "--json"}).out, json.out);
}

TEST_F(ConsoleHistoryTest, ForgetTakesANameOutSoGetNewFetchesItAgain) {
  ASSERT_EQ(Kavos({"-q", "get", "--new"}).exitCode, kExitDone);
  ASSERT_EQ(RegisteredNames(), (std::vector<std::string>{"A.TXT", "B.JPG"}));

  const KavosRun forget = Kavos({"forget", "A.TXT"});
  EXPECT_EQ(forget.exitCode, kExitDone) << forget.err;
  EXPECT_EQ(forget.out, "forgot A.TXT\n");
  EXPECT_EQ(RegisteredNames(), (std::vector<std::string>{"B.JPG"}));
  // The lock file stays beside the register after the command has ended.
  EXPECT_TRUE(fs::exists(temp_ / "downloaded.txt.lock"));

  // The stored copy is removed too, so the second get writes to a free name and the path it prints
  // is exactly that of A.TXT.
  fs::remove(downloads_ / "A.TXT");
  const KavosRun again = Kavos({"get", "--new"});
  EXPECT_EQ(again.exitCode, kExitDone) << again.err;
  EXPECT_EQ(again.out, (downloads_ / "A.TXT").string() + "\n");
  // B.JPG is not fetched again, and A.TXT comes back at the end: the register keeps the order of
  // registering, not of the device's list.
  EXPECT_EQ(RegisteredNames(), (std::vector<std::string>{"B.JPG", "A.TXT"}));

  // A name that is not registered fails the run but does not undo the others: B.JPG is taken out
  // and printed, X.TXT goes to standard error.
  const KavosRun unknown = Kavos({"forget", "B.JPG", "X.TXT"});
  EXPECT_EQ(unknown.exitCode, kExitFailed);
  EXPECT_EQ(unknown.out, "forgot B.JPG\n");
  EXPECT_NE(unknown.err.find("X.TXT is not in the register"), std::string::npos) << unknown.err;
  EXPECT_EQ(RegisteredNames(), (std::vector<std::string>{"A.TXT"}));
}

// The history never stops a download: the files are stored and registered as without it, and
// the failure is said once for the run.
TEST_F(ConsoleHistoryTest, HistoryThatCannotBeWrittenLeavesTheDownloadAndSaysSoOnce) {
  // A folder standing where the file should be makes opening it for writing fail whatever the
  // user's rights, which a read-only file would not do for an administrator.
  fs::create_directory(temp_ / "history.csv");
  const KavosRun get = Kavos({"get", "--all"});
  EXPECT_EQ(get.exitCode, kExitDone) << get.err;
  EXPECT_EQ(ReadFileBytes(downloads_ / "A.TXT"), "hello");
  EXPECT_EQ(fs::file_size(downloads_ / "B.JPG"), 3000u);
  EXPECT_EQ(RegisteredNames(), (std::vector<std::string>{"A.TXT", "B.JPG"}));
  // Two files are stored, so two records have nowhere to go; a count of 1 shows that the message
  // is not repeated for each file.
  EXPECT_EQ(Occurrences(get.err, "cannot write the download history"), 1u) << get.err;
  EXPECT_NE(get.err.find((temp_ / "history.csv").string()), std::string::npos) << get.err;
}

}  // namespace
}  // namespace kavos::test
