#include "common/LocalPath.h"

#include "common/Errors.h"

#ifdef _WIN32
#include "common/CodePageWindows.h"

#include <string>
#else
#include "common/CodePage1250Path.h"
#endif

namespace kavos {

#ifdef _WIN32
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

#else

std::filesystem::path LocalFolder(std::string_view folderText) {
  return std::filesystem::path(folderText);
}

std::string LocalText(const std::filesystem::path& path) { return path.native(); }

std::filesystem::path LocalFileName(std::string_view deviceName) {
  std::optional<std::filesystem::path> name = CodePage1250ToPath(deviceName);
  if (!name) throw InOutError(kInvalidFileName);
  return *std::move(name);
}

#endif

// A folder text without a separator at its end still names the folder: the path operator
// puts the separator between folder and name where the text lacks one, and gives the name
// alone for an empty folder.
std::filesystem::path DownloadPath(std::string_view folderText, std::string_view deviceName) {
  return LocalFolder(folderText) / LocalFileName(deviceName);
}

}  // namespace kavos
