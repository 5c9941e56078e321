#include "common/FileLock.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "common/Errors.h"

namespace kavos {

FileLock::FileLock(const std::filesystem::path& lockFile) {
  descriptor_ = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (descriptor_ < 0) throw InOutError::FromErrno(errno);
  // flock, not fcntl locks: an fcntl lock is dropped when any descriptor of the file in the
  // process closes, and two registers of one process must exclude each other too.
  while (::flock(descriptor_, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    const int error = errno;
    ::close(descriptor_);
    throw InOutError::FromErrno(error);
  }
}

FileLock::~FileLock() { ::close(descriptor_); }

}  // namespace kavos
