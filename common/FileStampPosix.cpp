/*
 * Fills a FileStamp from a single stat call, which follows a symbolic link to the file behind it.
 */
#include <sys/stat.h>

#include "common/FileStamp.h"

namespace kavos {
namespace {

std::int64_t Nanoseconds(const timespec& time) {
  // Widened before multiplying, so a 32-bit tv_sec cannot overflow: 2 s and 5 ns give 2000000005.
  return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

}  // namespace

std::optional<FileStamp> StampOf(const std::filesystem::path& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return std::nullopt;
  return FileStamp{static_cast<std::uint64_t>(status.st_dev),
                   static_cast<std::uint64_t>(status.st_ino),
                   static_cast<std::uint64_t>(status.st_size), Nanoseconds(status.st_mtim),
                   Nanoseconds(status.st_ctim)};
}

}  // namespace kavos
