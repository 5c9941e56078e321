#include "emulator/RegularFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kavos::emulator {
namespace {

// Closes a file descriptor when it goes out of scope.
struct FileDescriptor {
  int fd;
  ~FileDescriptor() {
    if (fd >= 0) ::close(fd);
  }
};

UnreadFile Failed() { return {false, std::strerror(errno)}; }

}  // namespace

std::optional<UnreadFile> ReadRegularFile(const std::filesystem::path& path, std::string& bytes) {
  // O_NOFOLLOW: a link put there since the check is refused, not followed.
  FileDescriptor file{::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC)};
  struct stat info {};
  if (file.fd < 0 || ::fstat(file.fd, &info) != 0) return Failed();
  if (!S_ISREG(info.st_mode)) return UnreadFile{true, {}};
  bytes.clear();
  char chunk[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(file.fd, chunk, sizeof chunk);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      return Failed();
    }
    bytes.append(chunk, static_cast<std::size_t>(n));
  }
  return std::nullopt;
}

}  // namespace kavos::emulator
