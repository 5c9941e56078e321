#include "console/LogFile.h"

#include <algorithm>
#include <system_error>

#include "console/AppendFile.h"

namespace kavos::console {
namespace {

// LOG.n; LOG itself for 0.
std::filesystem::path Copy(const std::filesystem::path& log, int number) {
  if (number == 0) return log;
  std::filesystem::path copy = log;
  copy += "." + std::to_string(number);
  return copy;
}

}  // namespace

bool RotationDue(std::uintmax_t logSize, std::uintmax_t lineSize, std::uintmax_t bound) {
  return logSize > 0 && lineSize > bound - std::min(logSize, bound);
}

std::vector<LogRename> RotationRenames(const std::filesystem::path& log, int kept) {
  std::vector<LogRename> renames;
  for (int number = kept; number > 0; --number) {
    renames.push_back({Copy(log, number - 1), Copy(log, number)});
  }
  return renames;
}

LogFile::LogFile(std::filesystem::path path, std::uintmax_t bound, int kept)
    : path_(std::move(path)), bound_(bound), kept_(kept) {}

// Has to run here, because the base destructor can no longer reach this class's HandOn.
LogFile::~LogFile() { sync(); }

bool LogFile::Write(std::string& pending, WriteAt when) {
  if (!WriteLines(pending)) return false;
  if (when == WriteAt::kLineEnd || pending.empty()) return true;
  const bool written = Append(pending);
  pending.clear();
  return written;
}

bool LogFile::WriteLines(std::string& pending) {
  // Line by line, so that each is weighed against the bound on its own.
  std::size_t start = 0;
  bool written = true;
  for (std::size_t end = pending.find('\n'); end != std::string::npos;
       end = pending.find('\n', start)) {
    // Append stands first in the expression, so a failed line does not keep later lines from being
    // tried.
    written = Append(pending.substr(start, end + 1 - start)) && written;
    start = end + 1;
  }
  pending.erase(0, start);
  return written;
}

bool LogFile::Append(const std::string& bytes) {
  std::error_code error;
  // A missing log gives an error here, which skips rotation.
  const std::uintmax_t size = std::filesystem::file_size(path_, error);
  if (!error && RotationDue(size, bytes.size(), bound_)) Rotate();
  return AppendToFile(path_, bytes);
}

void LogFile::Rotate() {
  const std::vector<LogRename> renames = RotationRenames(path_, kept_);
  std::error_code error;
  if (renames.empty()) {
    std::filesystem::resize_file(path_, 0, error);
    return;
  }
  for (const LogRename& rename : renames) {
    // A rename does not replace an existing file on every system.
    std::filesystem::remove(rename.to, error);
    std::filesystem::rename(rename.from, rename.to, error);
  }
}

}  // namespace kavos::console
