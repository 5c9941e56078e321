#include "common/LocalPath.h"

#include <cwctype>
#include <string>
#include <string_view>

#include "common/CodePageWindows.h"
#include "common/Errors.h"
#include "common/SystemApiWindows.h"

namespace kavos {
namespace {

// The standard library would read the text in the C runtime's locale instead, which is not
// the code page a Windows program's 8-bit names are in.
std::filesystem::path AnsiPath(std::string_view bytes) {
  std::optional<std::wstring> wide = WideFromCodePage(bytes, CP_ACP);
  if (!wide) throw InOutError(kInvalidFileName);
  return std::filesystem::path(std::move(*wide));
}

// The longest name NTFS, FAT and exFAT take, in UTF-16 units.
constexpr std::size_t kLongestName = 255;

// Whether `stem`, a name's part before its first dot, names a device: such a name opens the
// device, with or without an extension.
bool IsDeviceName(std::wstring stem) {
  while (!stem.empty() && stem.back() == L' ') stem.pop_back();
  for (wchar_t& c : stem) c = static_cast<wchar_t>(std::towupper(c));
  static constexpr std::wstring_view kDevices[] = {L"CON", L"PRN",    L"AUX",
                                                   L"NUL", L"CONIN$", L"CONOUT$"};
  for (const std::wstring_view device : kDevices) {
    if (stem == device) return true;
  }
  // COM1-COM9 and LPT1-LPT9, the superscript digits ¹ ² ³ included.
  if (stem.size() != 4 || (stem.compare(0, 3, L"COM") != 0 && stem.compare(0, 3, L"LPT") != 0)) {
    return false;
  }
  const wchar_t digit = stem[3];
  return (digit >= L'1' && digit <= L'9') || digit == L'\u00B9' || digit == L'\u00B2' ||
         digit == L'\u00B3';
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

bool RefusesTheName(const InOutError& error) {
  switch (error.code()) {
    case kInvalidFileName:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE: return true;
    default: return false;
  }
}

bool CanNameLocalFile(const std::filesystem::path& name) {
  const std::wstring& text = name.native();
  if (text.empty() || text.size() > kLongestName) return false;
  if (text.back() == L'.' || text.back() == L' ') return false;
  for (const wchar_t c : text) {
    if (c < 0x20 || std::wstring_view(L"<>:\"/\\|?*").find(c) != std::wstring_view::npos) {
      return false;
    }
  }
  return !IsDeviceName(text.substr(0, text.find(L'.')));
}

}  // namespace kavos
