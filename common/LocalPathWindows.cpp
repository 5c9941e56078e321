#include "common/LocalPath.h"

#include <string>

#include "common/CodePageWindows.h"
#include "common/Errors.h"

namespace kavos {
namespace {

// The standard library would read the text in the C runtime's locale instead, which is not
// the code page a Windows program's 8-bit names are in.
std::filesystem::path AnsiPath(std::string_view bytes) {
  std::optional<std::wstring> wide = WideFromCodePage(bytes, CP_ACP);
  if (!wide) throw InOutError(kInvalidFileName);
  return std::filesystem::path(std::move(*wide));
}

}  // namespace

std::filesystem::path LocalFolder(std::string_view folderText) { return AnsiPath(folderText); }

// The standard library's path::string() would write UTF-8 or the C runtime's locale instead.
std::string LocalText(const std::filesystem::path& path) {
  std::optional<std::string> text = CodePageFromWide(path.native(), CP_ACP);
  if (!text) throw InOutError(kInvalidFileName);
  return std::move(*text);
}

std::filesystem::path LocalFileName(std::string_view deviceName) { return AnsiPath(deviceName); }

}  // namespace kavos
