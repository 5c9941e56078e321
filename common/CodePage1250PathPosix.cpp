/*
 * Converts file names between code page 1250 bytes and UTF-8 paths, keeping one iconv descriptor
 * per thread and direction, opened on first use, because a descriptor carries state during a
 * conversion.
 */
#include "common/CodePage1250Path.h"

#include "common/IconvPosix.h"

namespace kavos {

std::optional<std::filesystem::path> CodePage1250ToPath(std::string_view deviceName) {
  thread_local Iconv toUtf8("UTF-8", "CP1250");
  std::string name;
  if (toUtf8.Convert(deviceName, name) != 0) return std::nullopt;
  return std::filesystem::path(std::move(name));
}

std::optional<std::string> PathToCodePage1250(const std::filesystem::path& fileName) {
  thread_local Iconv toDevice("CP1250", "UTF-8");
  std::string_view name = fileName.native();
  std::string bytes;
  if (toDevice.Convert(name, bytes) != 0) return std::nullopt;
  return bytes;
}

}  // namespace kavos
