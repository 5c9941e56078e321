// kavos's progress line as a pure function of the file's facts and the terminal's width.
#include <gtest/gtest.h>

#include "console/DisplayWidth.h"
#include "console/ProgressLine.h"

namespace kavos::console {
namespace {

const std::string kLongName = "a-file-whose-name-is-wider-than-the-terminal.txt";  // 48 columns

// The waiting time is left at its default, so only facts passed through Waiting describe a stalled
// transfer. A size of nullopt means the length is not known: the line then shows neither a
// percentage nor a total.
FileProgress Facts(int number, int files, std::string name, std::uint64_t received,
                   std::optional<std::uint64_t> size, double bytesPerSecond, std::uint16_t packet) {
  FileProgress facts;
  facts.number = number;
  facts.files = files;
  facts.name = std::move(name);
  facts.received = received;
  facts.size = size;
  facts.bytesPerSecond = bytesPerSecond;
  facts.packet = packet;
  return facts;
}

// Takes the facts by value, so the caller's object stays as it was and one set of facts can serve
// both a moving and a waiting row.
FileProgress Waiting(FileProgress facts, int seconds) {
  facts.waitingSeconds = seconds;
  return facts;
}

// Names the function that composes a row, so that the table and the width sweep can treat the four
// kinds alike.
enum class Line { kTransfer, kStored, kSkipped, kDeviceSkipped };

std::string Compose(Line line, const FileProgress& facts, int columns) {
  switch (line) {
    case Line::kTransfer: return TransferLine(facts, columns);
    case Line::kStored: return StoredLine(facts, columns);
    case Line::kSkipped: return SkippedLine(facts, columns);
    case Line::kDeviceSkipped: return DeviceSkippedLine(facts, columns);
  }
  // Reached only by a value outside the enum, since each enumerator returns above.
  return "";
}

// A line may take one column less than the width. At 40, bigLong gets 39: 6 for the counter, 9 for
// the shortened name, 6 for the percentage and 18 for the byte counts, so rate and packet are
// gone.
TEST(ConsoleProgressLine, FitsTheWidthDroppingTheLeastImportantFirst) {
  const FileProgress big = Facts(3, 5, "C.BIN", 420'000, 1'000'000, 1.26e6, 411);
  const FileProgress bigLong = Facts(3, 5, kLongName, 420'000, 1'000'000, 1.26e6, 411);
  const FileProgress small = Facts(1, 2, "A.TXT", 1024, 5000, 42'000, 1);
  const FileProgress unsized = Facts(1, 2, "A.TXT", 850, std::nullopt, 850, 1);
  const FileProgress tiny = Facts(1, 2, "A.TXT", 5, 5, 123, 1);
  const FileProgress stored = Facts(3, 5, "C.BIN", 1'000'000, 1'000'000, 1.26e6, 977);
  const FileProgress storedLong = Facts(3, 5, kLongName, 1'000'000, 1'000'000, 1.26e6, 977);
  const FileProgress empty = Facts(4, 5, kLongName, 0, 0, 0, 0);
  struct Case {
    Line line;
    FileProgress facts;
    int columns;
    std::string expected;
  };
  // The percentage is cut, not rounded up: 1024 of 5000 is 20.48 and shows as 20%. A wait takes
  // the place of rate and packet. At 40 columns its short wording also displaces the byte counts,
  // which would bring the line to 51 columns.
  const Case cases[] = {
      {Line::kTransfer, big, 80, "[3/5] C.BIN   42%  420000/1000000 B  1.3 MB/s  packet 411"},
      {Line::kTransfer, small, 80, "[1/2] A.TXT   20%  1024/5000 B  42 kB/s  packet 1"},
      {Line::kTransfer, unsized, 80, "[1/2] A.TXT  850 B  850 B/s  packet 1"},
      // A long name shrinks in its middle; rate and packet give way before it gets too short.
      {Line::kTransfer, bigLong, 80,
       "[3/5] a-file-whose-\u2026-terminal.txt   42%  420000/1000000 B  1.3 MB/s  packet 411"},
      {Line::kTransfer, bigLong, 40, "[3/5] a-fi\u2026.txt   42%  420000/1000000 B"},
      {Line::kTransfer, big, 20, "[3/5] C.BIN   42%"},
      // Nothing left to give way: the name shrinks below its few columns.
      {Line::kTransfer, bigLong, 20, "[3/5] a-\u2026.txt   42%"},
      {Line::kTransfer, unsized, 20, "[1/2] A.TXT  850 B"},
      {Line::kTransfer, Waiting(big, 3), 80,
       "[3/5] C.BIN   42%  420000/1000000 B  waiting for the device (3 s)"},
      {Line::kTransfer, Waiting(big, 12), 40, "[3/5] C.BIN   42%  waiting (12 s)"},
      {Line::kStored, tiny, 80, "[1/2] A.TXT  5 B  123 B/s  stored"},
      {Line::kStored, stored, 80, "[3/5] C.BIN  1000000 B  1.3 MB/s  stored"},
      {Line::kStored, storedLong, 40, "[3/5] a-file-\u2026al.txt  1000000 B  stored"},
      {Line::kStored, tiny, 20, "[1/2] A.TXT  stored"},
      {Line::kSkipped, empty, 80, "[4/5] " + kLongName + "  skipped: 0 bytes"},
      {Line::kSkipped, empty, 40, "[4/5] a-file-\u2026nal.txt  skipped: 0 bytes"},
      {Line::kDeviceSkipped, empty, 80,
       "[4/5] a-file-whose-name\u2026the-terminal.txt  the device skipped it: not downloaded"},
      {Line::kDeviceSkipped, empty, 40, "[4/5] a-fil\u2026.txt  skipped by the device"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Compose(c.line, c.facts, c.columns), c.expected) << c.columns << " columns";
  }
}

// Sweeps widths instead of comparing texts, so it also covers those between the table's 80, 40 and
// 20.
TEST(ConsoleProgressLine, NeverReachesTheLastColumn) {
  const FileProgress facts = Facts(12, 345, kLongName, 420'000, 1'000'000, 1.26e6, 411);
  // Starts at 2, where a single column may be used: even the counter "[12/345]", 8 columns wide,
  // cannot appear whole there.
  for (int columns = 2; columns <= 100; ++columns) {
    for (Line line : {Line::kTransfer, Line::kStored, Line::kSkipped, Line::kDeviceSkipped}) {
      for (const FileProgress& shown : {facts, Waiting(facts, 4)}) {
        const std::string text = Compose(line, shown, columns);
        // Measures columns, not bytes: the ellipsis of a shortened name is several bytes in UTF-8
        // but one column.
        EXPECT_LE(DisplayWidth(text), static_cast<std::size_t>(columns - 1)) << text;
      }
    }
  }
}

// The unit follows the rounded value: 999.6 would round to 1000 B/s, so it becomes 1 kB/s, and
// 999'600 becomes 1.0 MB/s, not 1000 kB/s. Only MB/s carries a decimal.
TEST(ConsoleProgressLine, RateTakesTheUnitItNeeds) {
  const std::pair<double, std::string> cases[] = {
      {0, "0 B/s"},        {999.4, "999 B/s"},    {999.6, "1 kB/s"},
      {42'000, "42 kB/s"}, {999'600, "1.0 MB/s"}, {12'340'000, "12.3 MB/s"},
  };
  for (const auto& [bytesPerSecond, expected] : cases) {
    EXPECT_EQ(RateText(bytesPerSecond), expected) << bytesPerSecond;
  }
}

}  // namespace
}  // namespace kavos::console
