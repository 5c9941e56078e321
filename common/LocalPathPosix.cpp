/*
 * Turns folder texts and device names into paths: folder bytes pass unchanged, while device names
 * go from code page 1250 to UTF-8.
 */
#include "common/LocalPath.h"

#include <climits>

#include "common/CodePage1250Path.h"
#include "common/Errors.h"

namespace kavos {

std::filesystem::path LocalFolder(std::string_view folderText) {
  return std::filesystem::path(folderText);
}

std::string LocalText(const std::filesystem::path& path) { return path.native(); }

std::filesystem::path LocalFileName(std::string_view deviceName) {
  std::optional<std::filesystem::path> name = CodePage1250ToPath(deviceName);
  if (!name) throw InOutError(kInvalidFileName);
  return *std::move(name);
}

bool RefusesTheName(const InOutError& error) { return error.code() == kInvalidFileName; }

bool CanNameLocalFile(const std::filesystem::path& name) {
  // The limit counts UTF-8 bytes, not characters: 200 letters of two bytes each make 400, over
  // Linux's 255.
  return !name.empty() && name.native().size() <= NAME_MAX;
}

}  // namespace kavos
