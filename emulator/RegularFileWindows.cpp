#include "emulator/RegularFile.h"

#include <system_error>

#include "common/SystemApiWindows.h"

namespace kavos::emulator {
namespace {

// Closes a file handle when it goes out of scope.
struct FileHandle {
  HANDLE handle;
  ~FileHandle() {
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  }
};

UnreadFile Failed() { return {false, std::system_category().message(GetLastError())}; }

}  // namespace

std::optional<UnreadFile> ReadRegularFile(const std::filesystem::path& path, std::string& bytes) {
  // FILE_FLAG_OPEN_REPARSE_POINT: a link put there since the check is opened as itself, and
  // refused below, not followed.
  FileHandle file{CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr)};
  BY_HANDLE_FILE_INFORMATION info{};
  if (file.handle == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(file.handle, &info)) {
    return Failed();
  }
  if ((info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
    return UnreadFile{true, {}};
  }
  bytes.clear();
  char chunk[64 * 1024];
  for (;;) {
    DWORD n = 0;
    if (!ReadFile(file.handle, chunk, sizeof chunk, &n, nullptr)) return Failed();
    if (n == 0) break;
    bytes.append(chunk, n);
  }
  return std::nullopt;
}

}  // namespace kavos::emulator
