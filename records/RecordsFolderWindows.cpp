#include "records/RecordsFolder.h"

#include <cstdlib>

namespace kavos {

// %APPDATA%, the user's roaming folder; XDG_CONFIG_HOME and HOME play no part.
std::filesystem::path PerUserFolder(const char*, const char*) {
  const char* appData = std::getenv("APPDATA");
  if (appData == nullptr || !std::filesystem::path(appData).is_absolute()) return {};
  return std::filesystem::path(appData) / kPerUserFolderName;
}

std::filesystem::path PerUserFolder() { return PerUserFolder(nullptr, nullptr); }

}  // namespace kavos
