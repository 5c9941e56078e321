/*
 * Holds an exclusive lock on a whole file from construction to destruction, blocking the
 * constructor until the lock is granted.
 */
#include "common/FileLock.h"

#include "common/Errors.h"
#include "common/SystemApiWindows.h"

namespace kavos {

FileLock::FileLock(const std::filesystem::path& lockFile) {
  handle_ = CreateFileW(lockFile.c_str(), GENERIC_READ | GENERIC_WRITE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle_ == INVALID_HANDLE_VALUE) throw InOutError::FromWindowsError(GetLastError());
  OVERLAPPED whole{};
  if (!LockFileEx(handle_, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole)) {
    // The error code is read before CloseHandle, which could overwrite it. The destructor does not
    // run when a constructor throws, so the handle is closed here.
    const InOutError error = InOutError::FromWindowsError(GetLastError());
    CloseHandle(handle_);
    throw error;
  }
}

FileLock::~FileLock() { CloseHandle(handle_); }

}  // namespace kavos
