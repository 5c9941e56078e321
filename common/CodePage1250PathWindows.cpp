/*
 * Converts names between code page 1250 bytes and the UTF-16 that Windows paths hold natively; a
 * failed conversion reaches the caller as an empty optional.
 */
#include "common/CodePage1250Path.h"

#include "common/CodePageWindows.h"

namespace kavos {

std::optional<std::filesystem::path> CodePage1250ToPath(std::string_view deviceName) {
  std::optional<std::wstring> wide = WideFromCodePage(deviceName, kDeviceCodePage);
  if (!wide) return std::nullopt;
  return std::filesystem::path(std::move(*wide));
}

std::optional<std::string> PathToCodePage1250(const std::filesystem::path& fileName) {
  return CodePageFromWide(fileName.native(), kDeviceCodePage);
}

}  // namespace kavos
