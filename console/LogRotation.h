// When a log file that grows by whole lines is rotated, and how. The line that would carry the
// log past its bound first moves the log aside as LOG.1 (an older LOG.1 becomes LOG.2, and so
// on up to the number kept; the oldest goes), so the log and its old copies together stay
// within a known size however long the program writes to them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace kavos::console {

// True when a line of `lineSize` bytes goes into a fresh log rather than after the `logSize`
// bytes already there: when it would carry the log past `bound`. An empty log takes any line,
// so a line longer than the bound is written whole and not rotated away at once.
bool RotationDue(std::uintmax_t logSize, std::uintmax_t lineSize, std::uintmax_t bound);

struct LogRename {
  std::filesystem::path from;
  std::filesystem::path to;
  bool operator==(const LogRename&) const = default;
};

// The renames that rotate `log` keeping `kept` old copies, in the order to do them: each one's
// target has just been freed by the one before it, but the first, whose target is the oldest
// copy (LOG.kept), to be replaced. With `kept` 0 there are none: the log is started afresh.
std::vector<LogRename> RotationRenames(const std::filesystem::path& log, int kept);

}  // namespace kavos::console
