/*
 * Appends through a descriptor opened and closed within each call, looping until every byte is
 * taken or a write fails.
 */
#include "console/AppendFile.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace kavos::console {

bool AppendToFile(const std::filesystem::path& path, std::string_view bytes) {
  const int file = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (file < 0) return false;
  bool whole = true;
  while (!bytes.empty()) {
    const ssize_t written = ::write(file, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      whole = false;
      break;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  // close stands first in the condition so that the descriptor is released after a failed write
  // too.
  return ::close(file) == 0 && whole;
}

}  // namespace kavos::console
