// The download history's file: its CSV lines and their times, the lock and the bound, and the
// lines the programs add of what the engine tells them.
#include "records/DownloadHistory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "common/ByteFiles.h"
#include "common/Errors.h"
#include "operations/HistoryRecorder.h"
#include "support/TempDir.h"

namespace kavos {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;
using namespace std::chrono_literals;

constexpr Seconds kMay1 = sys_days(2024y / May / 1) + 12h + 5min + 3s;

HistoryLine Stored(std::string file, Seconds at = kMay1) {
  return {.time = at,
          .event = HistoryEvent::kStored,
          .by = HistoryBy::kKavos,
          .device = "127.0.0.1:8080",
          .file = std::move(file),
          .bytes = 5,
          .folder = "/home/eva/dl"};
}

// Everything but the time's text, which only a read fills in.
void ExpectSame(const HistoryLine& read, const HistoryLine& written) {
  EXPECT_EQ(read.time, written.time);
  EXPECT_EQ(read.event, written.event);
  EXPECT_EQ(read.by, written.by);
  EXPECT_EQ(read.device, written.device);
  EXPECT_EQ(read.file, written.file);
  EXPECT_EQ(read.bytes, written.bytes);
  EXPECT_EQ(read.folder, written.folder);
  EXPECT_EQ(read.cause, written.cause);
}

TEST(IsoTime, ReadsDatesTimesAndOffsets) {
  struct Case {
    const char* text;
    std::optional<Seconds> instant;
  };
  const Case cases[] = {
      {"2024-05-01T14:05:03+02:00", kMay1},
      {"2024-05-01T12:05:03Z", kMay1},
      {"2024-05-01 10:35:03-0130", kMay1},
      {"2024-05-01T14:05+02:00", kMay1 - 3s},
      {"2024-02-30T10:00Z", std::nullopt},
      {"2024-05-01T24:00Z", std::nullopt},
      {"2024-05-01T14:05:03+02:00 ", std::nullopt},
      {"1. 5. 2024", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseIsoTime(c.text), c.instant) << c.text;
  // Without an offset, the local time: the same instant as this machine's own text of it.
  const std::string local = LocalIsoTime(kMay1);
  EXPECT_EQ(ParseIsoTime(local), kMay1) << local;
  EXPECT_EQ(ParseIsoTime(local.substr(0, 19)), kMay1) << local;
  EXPECT_EQ(local.size(), 25u) << local;
  // Years beyond the system clock's own span, as a history edited by hand may hold.
  const Seconds far = sys_days(4477y / May / 1) + 13h;
  EXPECT_EQ(ParseIsoTime("4477-05-01T15:00:00+02:00"), far);
  EXPECT_EQ(ParseIsoTime(LocalIsoTime(far)), far);
}

#ifndef _WIN32
// In a zone of its own: the local time with the offset it had on that day, summer or winter.
TEST(IsoTime, WritesAndReadsTheLocalTimeWithItsOffset) {
  const char* const before = std::getenv("TZ");
  const std::string saved = before ? before : "";
  setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);  // Prague's rules, without the zone files
  tzset();
  EXPECT_EQ(LocalIsoTime(kMay1), "2024-05-01T14:05:03+02:00");
  EXPECT_EQ(LocalIsoTime(sys_days(2024y / January / 15) + 8h), "2024-01-15T09:00:00+01:00");
  EXPECT_EQ(ParseIsoTime("2024-05-01T14:05:03"), kMay1);
  EXPECT_EQ(ParseIsoTime("2024-01-15"), sys_days(2024y / January / 14) + 23h);
  before ? setenv("TZ", saved.c_str(), 1) : unsetenv("TZ");
  tzset();
}
#endif

TEST(DownloadHistoryText, QuotesWhatCsvMustAndReadsItBack) {
  HistoryLine failed{.time = kMay1,
                     .event = HistoryEvent::kFailed,
                     .by = HistoryBy::kAutomatic,
                     .device = "127.0.0.1:8080",
                     .folder = "/home/eva/dl, nové",
                     .cause = "Connection Error_1: \"spojení\" odmítnuto\nznovu"};
  const std::string text = HistoryText(failed);
  EXPECT_EQ(text.substr(25),
            ",failed,127.0.0.1:8080,,,\"/home/eva/dl, nové\",automatic,"
            "\"Connection Error_1: \"\"spojení\"\" odmítnuto znovu\"\r\n");
  EXPECT_EQ(HistoryHeader(), "time,event,device,file,bytes,folder,by,cause\r\n");

  const HistoryLine lines[] = {Stored("žluťoučký.txt"),
                               failed,
                               {.time = kMay1, .event = HistoryEvent::kRecovered},
                               {.time = kMay1, .event = HistoryEvent::kSetAside, .cause = "x"}};
  std::string file = HistoryHeader() + "not,an,event\r\n";
  for (const HistoryLine& line : lines) file += HistoryText(line);
  const std::vector<HistoryLine> read = ParseHistory(file);
  ASSERT_EQ(read.size(), 4u);
  failed.cause = "Connection Error_1: \"spojení\" odmítnuto znovu";  // the line end made a blank
  ExpectSame(read[0], lines[0]);
  ExpectSame(read[1], failed);
  ExpectSame(read[2], lines[2]);
  ExpectSame(read[3], lines[3]);
  EXPECT_EQ(read[0].timeText, LocalIsoTime(kMay1));
}

TEST(DownloadHistoryText, FileNamesFollowTheRegisters) {
  EXPECT_EQ(HistoryFileBeside("/r/downloaded.txt"), fs::path("/r/history.csv"));
  EXPECT_EQ(HistoryFileBeside("/r/dilna.downloaded.txt"), fs::path("/r/dilna.history.csv"));
  EXPECT_EQ(HistoryFileBeside("/r/names.txt"), fs::path("/r/names.history.csv"));
  EXPECT_EQ(OlderHistoryFile("/r/history.csv"), fs::path("/r/history.old.csv"));
}

class DownloadHistoryTest : public ::testing::Test {
 protected:
  test::TempDir temp_;
  fs::path register_ = temp_ / "downloaded.txt";
  fs::path file_ = temp_ / "history.csv";
  DownloadHistory history_{register_};
};

TEST_F(DownloadHistoryTest, AppendsUnderTheRegistersLockAfterOneHeader) {
  history_.Append(Stored("A.TXT"));
  history_.Append(Stored("B.TXT"));
  EXPECT_EQ(ReadFileBytes(file_),
            HistoryHeader() + HistoryText(Stored("A.TXT")) + HistoryText(Stored("B.TXT")));
  EXPECT_TRUE(fs::exists(temp_ / "downloaded.txt.lock"));
  const std::vector<HistoryLine> read = history_.Read();
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[1].file, "B.TXT");
}

// A reader creates nothing: neither the history nor the lock.
TEST_F(DownloadHistoryTest, ReadOfNoHistoryIsEmptyAndCreatesNothing) {
  EXPECT_TRUE(history_.Read().empty());
  EXPECT_TRUE(fs::is_empty(temp_.path()));
}

// A line its writer left without its end is cut off; the lines before it stay.
TEST_F(DownloadHistoryTest, LineLeftUnendedIsCutOffBeforeTheNext) {
  history_.Append(Stored("A.TXT"));
  const std::string whole = ReadFileBytes(file_);
  test::WriteBytes(file_, whole + "2024-05-01T14:05:03+02:00,stored,127.0.0.1:8080,HALF");
  history_.Append(Stored("B.TXT"));
  EXPECT_EQ(ReadFileBytes(file_), whole + HistoryText(Stored("B.TXT")));
}

// Past its bound the history moves aside as its one older file, which a second move replaces;
// a read gives the older file's events first.
TEST_F(DownloadHistoryTest, PastItsBoundItKeepsOneOlderFile) {
  // Each line as long as the next, numbered by its size.
  constexpr std::uint64_t kFirst = 100'000;
  HistoryLine line = Stored(std::string(1000, 'x'));
  line.bytes = kFirst;
  const std::size_t perFile =
      (kHistorySizeBound - HistoryHeader().size()) / HistoryText(line).size();
  std::uint64_t written = 0;
  auto append = [&](std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      line.bytes = kFirst + ++written;
      history_.Append(line);
    }
  };
  append(perFile);
  EXPECT_FALSE(fs::exists(OlderHistoryFile(file_)));
  append(1);
  ASSERT_TRUE(fs::exists(OlderHistoryFile(file_)));
  EXPECT_LE(fs::file_size(OlderHistoryFile(file_)), kHistorySizeBound);
  EXPECT_EQ(ParseHistory(ReadFileBytes(file_)).size(), 1u);
  EXPECT_EQ(ReadFileBytes(file_).substr(0, HistoryHeader().size()), HistoryHeader());

  append(perFile);
  const std::vector<HistoryLine> read = history_.Read();
  ASSERT_EQ(read.size(), perFile + 1);
  EXPECT_EQ(read.front().bytes, kFirst + perFile + 1);
  EXPECT_EQ(read.back().bytes, kFirst + 2 * perFile + 1);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(temp_.path())) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names,
            (std::vector<std::string>{"downloaded.txt.lock", "history.csv", "history.old.csv"}));
}

TEST_F(DownloadHistoryTest, AppendThatCannotWriteThrowsAndChangesNothing) {
  fs::create_directory(file_);  // a folder in its place: no program can append to it
  EXPECT_THROW(history_.Append(Stored("A.TXT")), InOutError);
  EXPECT_TRUE(fs::is_directory(file_));
  EXPECT_THROW(history_.Read(), InOutError);
}

// The lines a program adds of what the engine tells it: a stored file's, with its size and
// folder; none for the ends the run's own line tells or that change nothing.
TEST(HistoryRecorder, FileEndsGiveTheirLines) {
  HistoryPlace where{.by = HistoryBy::kWindow};
  where.place.device = "127.0.0.1:8080";
  where.place.folder = "/dl";
  const std::optional<HistoryLine> stored = HistoryLineOf(
      {.end = FileEnd::kStored, .name = "\x9elu\x9d.txt", .path = "/dl/žluť.txt", .bytes = 7},
      where, kMay1);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->event, HistoryEvent::kStored);
  EXPECT_EQ(stored->by, HistoryBy::kWindow);
  EXPECT_EQ(stored->file, "žluť.txt");
  EXPECT_EQ(stored->bytes, 7u);
  EXPECT_EQ(stored->folder, "/dl");
  EXPECT_EQ(stored->device, "127.0.0.1:8080");
  EXPECT_EQ(stored->time, kMay1);
  for (const FileEnd end : {FileEnd::kEmpty, FileEnd::kDeleted, FileEnd::kSkipped,
                            FileEnd::kRefused, FileEnd::kFailed}) {
    EXPECT_FALSE(HistoryLineOf({.end = end, .name = "a.txt"}, where, kMay1));
  }
}

// A history that cannot be written is kept to be said once for the stretch of failed writes,
// and once more after a write succeeded in between.
TEST(HistoryRecorder, ProblemIsKeptOncePerStretchOfFailedWrites) {
  test::TempDir temp;
  HistoryRecorder recorder(temp / "downloaded.txt", [] { return kMay1; });
  const HistoryPlace where{.by = HistoryBy::kAutomatic};
  fs::create_directory(temp / "history.csv");
  recorder.RunFailed(where, "Connection Error_1");
  recorder.RunFailed(where, "Connection Error_1");
  const std::optional<HistoryProblem> problem = recorder.TakeProblem();
  ASSERT_TRUE(problem);
  EXPECT_EQ(problem->file, temp / "history.csv");
  recorder.RunFailed(where, "Connection Error_1");
  EXPECT_FALSE(recorder.TakeProblem());

  fs::remove(temp / "history.csv");
  recorder.RunRecovered(where);
  fs::remove(temp / "history.csv");
  fs::create_directory(temp / "history.csv");
  recorder.RunFailed(where, "Connection Error_1");
  EXPECT_TRUE(recorder.TakeProblem());
}

}  // namespace
}  // namespace kavos
