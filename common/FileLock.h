// An exclusive lock that processes take on a lock file, so that a read-modify-write of a file
// that several programs share (the register of downloaded names) happens in one of them at a
// time. The lock file itself holds nothing and is never removed: removing it while another
// process waits on it would let a third lock a new file of the same name.
//
// The lock is advisory: only programs that take it are kept out. It is released when the
// object is destroyed, and by the system when the process ends, however it ends.
#pragma once

#include <filesystem>

namespace kavos {

class FileLock {
 public:
  // Opens `lockFile`, creating it when missing, and waits until this process holds the lock.
  // Throws InOutError when the file cannot be opened or locked.
  explicit FileLock(const std::filesystem::path& lockFile);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  // FileLockWindows.cpp and FileLockPosix.cpp: what each system locks through.
#ifdef _WIN32
  void* handle_;  // a HANDLE
#else
  int descriptor_;
#endif
};

}  // namespace kavos
