// kavosw's log: the rule that rotates it (pure), and the log file that applies the rule to
// whole lines on disk.
#include <gtest/gtest.h>

#include <ostream>

#include "console/LogFile.h"
#include "support/TempDir.h"

namespace kavos::test {
namespace {

namespace fs = std::filesystem;
using console::LogFile;
using console::LogRename;

TEST(LogRotationRule, RotatesBeforeALineThatWouldCarryTheLogPastItsBound) {
  struct Case {
    const char* name;
    std::uintmax_t logSize, lineSize, bound;
    bool due;
  };
  // Rotation is due when the log holds something and log plus line exceeds the bound: 90 + 10 fits
  // in 100, 91 + 10 does not. In the last case a plain sum would wrap to UINTMAX_MAX - 2, below
  // the bound, and wrongly report that the line fits.
  const Case cases[] = {
      {"an empty log takes a short line", 0, 10, 100, false},
      {"an empty log takes a line longer than the bound, whole", 0, 500, 100, false},
      {"a line that ends below the bound", 50, 10, 100, false},
      {"a line that ends exactly at the bound", 90, 10, 100, false},
      {"a line that would end one byte past the bound", 91, 10, 100, true},
      {"a log already past its bound (a long first line)", 500, 1, 100, true},
      {"a log at its bound takes no further byte", 100, 1, 100, true},
      {"sizes near the largest number do not wrap", UINTMAX_MAX - 1, UINTMAX_MAX, UINTMAX_MAX,
       true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(console::RotationDue(c.logSize, c.lineSize, c.bound), c.due) << c.name;
  }
}

TEST(LogRotationRule, EachRenameGoesToANameFreedBeforeIt) {
  const fs::path log = "logs/kavosw.log";
  EXPECT_EQ(console::RotationRenames(log, 0), std::vector<LogRename>{});
  EXPECT_EQ(console::RotationRenames(log, 1),
            (std::vector<LogRename>{{"logs/kavosw.log", "logs/kavosw.log.1"}}));
  // Oldest first: moving the log to .1 before .1 has gone to .2 would overwrite a copy still
  // wanted. Nothing moves .3 away, so its old content is what gets lost.
  EXPECT_EQ(console::RotationRenames(log, 3),
            (std::vector<LogRename>{{"logs/kavosw.log.2", "logs/kavosw.log.3"},
                                    {"logs/kavosw.log.1", "logs/kavosw.log.2"},
                                    {"logs/kavosw.log", "logs/kavosw.log.1"}}));
}

// Ten bytes a line, twenty to a log: every second line starts a fresh one.
TEST(LogFileTest, KeepsWholeLinesWithinTheBoundAndDropsTheOldestCopy) {
  TempDir folder;
  const fs::path path = folder / "kavosw.log";
  {
    LogFile log(path, 20, 2);
    std::ostream out(&log);
    for (const char* line : {"line 1...", "line 2...", "line 3...", "line 4...", "line 5..."}) {
      out << line << "\n";
    }
    EXPECT_EQ(ReadBytes(path), "line 5...\n");
    EXPECT_EQ(ReadBytes(folder / "kavosw.log.1"), "line 3...\nline 4...\n");
    EXPECT_EQ(ReadBytes(folder / "kavosw.log.2"), "line 1...\nline 2...\n");

    out << "line 6...\nline 7...\n";
    EXPECT_EQ(ReadBytes(path), "line 7...\n");
    EXPECT_EQ(ReadBytes(folder / "kavosw.log.1"), "line 5...\nline 6...\n");
    EXPECT_EQ(ReadBytes(folder / "kavosw.log.2"), "line 3...\nline 4...\n");
    EXPECT_FALSE(fs::exists(folder / "kavosw.log.3"));
  }
  // Another log on the same file goes on where it stands.
  LogFile again(path, 20, 2);
  std::ostream(&again) << "line 8...\n";
  EXPECT_EQ(ReadBytes(path), "line 7...\nline 8...\n");
}

TEST(LogFileTest, ALineReachesTheFileWhenItEndsOrIsFlushed) {
  TempDir folder;
  const fs::path path = folder / "kavosw.log";
  LogFile log(path, 20, 1);
  std::ostream out(&log);
  out << "no end yet";
  // Neither opening the log nor writing an unfinished line creates the file.
  EXPECT_FALSE(fs::exists(path));
  out << std::flush;
  EXPECT_EQ(ReadBytes(path), "no end yet");
  // Longer than the bound: rotates the log that holds something, then goes in whole.
  out << " and a long rest\n";
  // The flushed part counts as log content: 10 bytes there plus 17 more make 27, past 20. A line
  // flushed midway can therefore end up split between the log and its copy.
  EXPECT_EQ(ReadBytes(path), " and a long rest\n");
  EXPECT_EQ(ReadBytes(folder / "kavosw.log.1"), "no end yet");
}

TEST(LogFileTest, AFolderThatCannotHoldTheLogFailsTheStream) {
  TempDir folder;
  // The missing folder is neither created nor reported by an exception here; the failure shows
  // only in the stream's state once a line is written.
  LogFile log(folder / "no such folder" / "kavosw.log", 20, 1);
  std::ostream out(&log);
  out << "lost\n" << std::flush;
  EXPECT_FALSE(out);
}

}  // namespace
}  // namespace kavos::test
