#include "common/FileLock.h"

#include "common/Errors.h"

#ifdef _WIN32
#include "common/SystemApiWindows.h"
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace kavos {

#ifdef _WIN32

FileLock::FileLock(const std::filesystem::path& lockFile) {
  handle_ = CreateFileW(lockFile.c_str(), GENERIC_READ | GENERIC_WRITE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle_ == INVALID_HANDLE_VALUE) throw InOutError::FromWindowsError(GetLastError());
  OVERLAPPED whole{};
  if (!LockFileEx(handle_, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole)) {
    const InOutError error = InOutError::FromWindowsError(GetLastError());
    CloseHandle(handle_);
    throw error;
  }
}

FileLock::~FileLock() { CloseHandle(handle_); }

#else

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

#endif

}  // namespace kavos
