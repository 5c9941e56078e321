#include "common/FileCalls.h"

#include <cstring>
#include <string>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include "common/Errors.h"
#include "common/SystemApiWindows.h"

namespace kavos {

std::FILE* OpenFile(const std::filesystem::path& path, const char* mode) {
  const std::wstring wideMode(mode, mode + std::strlen(mode));
  return _wfopen(path.c_str(), wideMode.c_str());
}

std::FILE* CreateFileExclusively(const std::filesystem::path& path) {
  // msvcrt.dll, the C runtime that mingw-w64 links by default, predates the "x" mode of fopen;
  // every Microsoft C runtime knows _O_EXCL, the same promise.
  const int fd =
      _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
  if (fd < 0) return nullptr;
  std::FILE* file = _fdopen(fd, "wb");
  if (file == nullptr) _close(fd);
  return file;
}

bool CommitToDisk(std::FILE* file) { return _commit(_fileno(file)) == 0; }  // FlushFileBuffers

void MoveIntoPlace(const std::filesystem::path& temporaryPath,
                   const std::filesystem::path& target) {
  // MoveFileExW is what std::filesystem::rename calls here too, but that also allows a copy
  // across volumes, which would not be one step, and reports most failures as a bare EIO.
  // While another program holds the target open without sharing its deletion (an editor,
  // a viewer, a virus scanner), Windows refuses the move and the old file stays whole.
  // Write-through returns only once the move is on disk.
  if (!MoveFileExW(temporaryPath.c_str(), target.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    throw InOutError::FromWindowsError(GetLastError());
  }
}

// Windows has no directory handles to flush: the file system's own journal commits the
// rename, which MoveIntoPlace has written through.
bool CommitDirectory(const std::filesystem::path&) { return true; }

}  // namespace kavos
