// A log file as a stream buffer: what a program would print, kept in a file that stays within a
// bound size. Lines are appended whole (AppendFile.h), each as it ends, so several programs may
// write one log and a reader never sees half a line.
//
// The line that would carry the log past its bound first moves the log aside as LOG.1 (an
// older LOG.1 becomes LOG.2, and so on up to the number kept; the oldest goes), so the log and
// its old copies together stay within a known size however long the program writes to them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "console/LineBuffer.h"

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

class LogFile final : public LineBuffer {
 public:
  // Appends to `path` (created at the first line), which is rotated before a line that would
  // carry it past `bound` bytes, keeping `kept` old copies beside it.
  LogFile(std::filesystem::path path, std::uintmax_t bound, int kept);
  // Writes a last line that has no end yet.
  ~LogFile() override;
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  // Writes the whole lines that are pending, and at a flush a line without its end too.
  bool Write(std::string& pending, WriteAt when) override;
  // Writes the whole lines of `pending` and removes them; false when the file refused them.
  bool WriteLines(std::string& pending);
  // Rotates when the bytes are due for a fresh log, then appends them; false when they could
  // not be appended. A rotation that fails (another program holds an old copy) is let go: the
  // bytes still go into the log.
  bool Append(const std::string& bytes);
  void Rotate();

  std::filesystem::path path_;
  std::uintmax_t bound_;
  int kept_;
};

}  // namespace kavos::console
