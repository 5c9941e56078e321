#include "link/DeviceCodePage.h"

#include "common/CodePageWindows.h"
#include "common/Utf8.h"

namespace kavos {
namespace {

// The UTF-16 form of the UTF-8 character at the start of `in`, which it then leaves; empty
// when the bytes there start no well-formed character, and then only one byte is left.
std::wstring NextCharacter(std::string_view& in) {
  const auto lead = static_cast<unsigned char>(in.front());
  const std::size_t length = Utf8SequenceLength(lead);
  wchar_t units[2];
  const int count = length == 0 || length > in.size()
                        ? 0
                        : MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, in.data(),
                                              static_cast<int>(length), units, 2);
  in.remove_prefix(count > 0 ? length : 1);
  return std::wstring(units, count > 0 ? count : 0);
}

}  // namespace

std::string CodePage1250FromUtf8(std::string_view utf8) {
  std::string out;
  while (!utf8.empty()) {
    const std::wstring character = NextCharacter(utf8);
    char bytes[4];
    BOOL lacking = FALSE;
    // No best fit: a character the code page lacks is not swapped for a look-alike.
    const int count = character.empty() ? 0
                                        : WideCharToMultiByte(
                                              kDeviceCodePage, WC_NO_BEST_FIT_CHARS,
                                              character.data(), static_cast<int>(character.size()),
                                              bytes, sizeof bytes, nullptr, &lacking);
    if (count != 1 || lacking) {
      out += kNoCharacter;
    } else {
      out += bytes[0];
    }
  }
  return out;
}

std::optional<std::string> Utf8OfCodePage1250Byte(char byte) {
  wchar_t character = 0;
  // Windows gives the bytes the code page leaves undefined the control characters of the
  // same number, which the code page itself never uses.
  if (MultiByteToWideChar(kDeviceCodePage, MB_ERR_INVALID_CHARS, &byte, 1, &character, 1) != 1 ||
      (character >= 0x80 && character <= 0x9F)) {
    return std::nullopt;
  }
  char utf8[4];
  const int count =
      WideCharToMultiByte(CP_UTF8, 0, &character, 1, utf8, sizeof utf8, nullptr, nullptr);
  if (count <= 0) return std::nullopt;
  return std::string(utf8, count);
}

char16_t Utf16OfCodePage1250Byte(unsigned char value) {
  const char byte = static_cast<char>(value);
  wchar_t character = value;
  MultiByteToWideChar(kDeviceCodePage, 0, &byte, 1, &character, 1);
  return static_cast<char16_t>(character);
}

}  // namespace kavos
