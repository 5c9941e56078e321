#include "console/AppendFile.h"

#include <algorithm>

#include "common/SystemApiWindows.h"

namespace kavos::console {

bool AppendToFile(const std::filesystem::path& path, std::string_view bytes) {
  // FILE_APPEND_DATA without FILE_WRITE_DATA: the system puts every write at the file's end
  // at the moment it is made.
  const HANDLE file = CreateFileW(path.c_str(), FILE_APPEND_DATA,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  bool whole = true;
  while (!bytes.empty()) {
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 20));
    if (!WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) {
      whole = false;
      break;
    }
    bytes.remove_prefix(written);
  }
  return CloseHandle(file) != 0 && whole;
}

}  // namespace kavos::console
