#include "common/FileCalls.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include "common/Errors.h"

namespace kavos {
namespace {

InOutError InOutErrorFrom(const std::error_code& error) {
  // The system category already holds errno values; the generic condition translates any
  // other category's codes to errno values.
  const std::error_condition condition = error.default_error_condition();
  if (condition.category() == std::generic_category()) {
    return InOutError::FromErrno(condition.value());
  }
  return InOutError::FromErrno(error.value());
}

}  // namespace

std::FILE* OpenFile(const std::filesystem::path& path, const char* mode) {
  return std::fopen(path.c_str(), mode);
}

std::FILE* CreateFileExclusively(const std::filesystem::path& path) {
  return OpenFile(path, "wbx");
}

bool CommitToDisk(std::FILE* file) { return ::fsync(::fileno(file)) == 0; }

void MoveIntoPlace(const std::filesystem::path& temporaryPath,
                   const std::filesystem::path& target) {
  // rename() swaps the directory entry in one step and replaces a symbolic link itself
  // rather than writing through it.
  std::error_code error;
  std::filesystem::rename(temporaryPath, target, error);
  if (error) throw InOutErrorFrom(error);
}

bool CommitDirectory(const std::filesystem::path& directory) {
  const int fd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return false;
  const int result = ::fsync(fd);
  const int err = errno;
  ::close(fd);
  errno = err;
  return result == 0;
}

}  // namespace kavos
