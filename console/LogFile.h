// A log file as a stream buffer: what a program would print, kept in a file that stays within a
// bound size (LogRotation.h). Lines are appended whole (AppendFile.h), each as it ends, so
// several programs may write one log and a reader never sees half a line.
#pragma once

#include <cstdint>
#include <filesystem>
#include <streambuf>
#include <string>

namespace kavos::console {

class LogFile final : public std::streambuf {
 public:
  // Appends to `path` (created at the first line), which is rotated before a line that would
  // carry it past `bound` bytes, keeping `kept` old copies beside it.
  LogFile(std::filesystem::path path, std::uintmax_t bound, int kept);
  // Writes a last line that has no end yet.
  ~LogFile() override;
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* text, std::streamsize count) override;
  // Writes what is pending, a line without its end too.
  int sync() override;

 private:
  // Writes the complete lines that are pending; false when the file refused them.
  bool WriteLines();
  // Rotates when the bytes are due for a fresh log, then appends them; false when they could
  // not be appended. A rotation that fails (another program holds an old copy) is let go: the
  // bytes still go into the log.
  bool Append(const std::string& bytes);
  void Rotate();

  std::filesystem::path path_;
  std::uintmax_t bound_;
  int kept_;
  std::string pending_;
};

}  // namespace kavos::console
