#include "console/ProgramFolder.h"

#include <string>
#include <system_error>

#include "common/SystemApiWindows.h"

namespace kavos::console {

// argv[0] is the command as typed, often without its folder or ".exe" (a program found
// through PATH), so the module's own file name is asked for.
std::filesystem::path ProgramFolder(const char* argv0) {
  std::wstring name(MAX_PATH, L'\0');
  for (int attempt = 0; attempt < 8; ++attempt) {  // a long path: a larger buffer
    const DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (length == 0) break;
    if (length < name.size()) {
      name.resize(length);
      return std::filesystem::path(name).parent_path();
    }
    name.resize(name.size() * 2);
  }
  std::error_code error;
  return std::filesystem::absolute(argv0, error).parent_path();
}

}  // namespace kavos::console
