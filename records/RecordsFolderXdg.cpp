/*
 * Finds the per-user folder from the environment: the overload without arguments gathers the
 * values, the one with them applies the rule.
 */
#include "records/RecordsFolder.h"

#include <cstdlib>

#include <pwd.h>
#include <unistd.h>

namespace kavos {
namespace {

bool IsAbsolute(const char* path) {
  return path != nullptr && *path != '\0' && std::filesystem::path(path).is_absolute();
}

}  // namespace

std::filesystem::path PerUserFolder(const char* xdgConfigHome, const char* home) {
  if (IsAbsolute(xdgConfigHome)) return std::filesystem::path(xdgConfigHome) / kPerUserFolderName;
  if (IsAbsolute(home)) return std::filesystem::path(home) / ".config" / kPerUserFolderName;
  return {};
}

std::filesystem::path PerUserFolder() {
  const char* home = std::getenv("HOME");
  if (!IsAbsolute(home)) {
    // Without an account entry, home stays null or not absolute, and the result is empty unless
    // XDG_CONFIG_HOME is absolute.
    if (const passwd* account = getpwuid(getuid())) home = account->pw_dir;
  }
  return PerUserFolder(std::getenv("XDG_CONFIG_HOME"), home);
}

}  // namespace kavos
