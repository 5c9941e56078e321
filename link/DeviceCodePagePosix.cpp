#include "link/DeviceCodePage.h"

#include "common/IconvPosix.h"

namespace kavos {
namespace {

constexpr std::size_t kUtf32Unit = 4;

}  // namespace

std::string CodePage1250FromUtf8(std::string_view utf8) {
  // Two steps, so that a malformed byte costs one '?' and a well-formed
  // character the code page lacks costs one '?' as well.
  thread_local Iconv toUtf32("UTF-32LE", "UTF-8");
  thread_local Iconv toDevice("CP1250", "UTF-32LE");
  std::string characters;
  while (toUtf32.Convert(utf8, characters) != 0) {
    characters.append("?\0\0\0", kUtf32Unit);
    utf8.remove_prefix(1);
  }
  std::string_view rest = characters;
  std::string out;
  while (toDevice.Convert(rest, out) != 0) {
    out += kNoCharacter;
    rest.remove_prefix(kUtf32Unit);
  }
  return out;
}

std::optional<std::string> Utf8OfCodePage1250Byte(char byte) {
  thread_local Iconv toUtf8("UTF-8", "CP1250");
  std::string_view one(&byte, 1);
  std::string character;
  if (toUtf8.Convert(one, character) != 0) return std::nullopt;  // undefined here
  return character;
}

char16_t Utf16OfCodePage1250Byte(unsigned char value) {
  thread_local Iconv toUtf16("UTF-16LE", "CP1250");
  const char byte = static_cast<char>(value);
  std::string_view one(&byte, 1);
  std::string unit;
  if (toUtf16.Convert(one, unit) != 0 || unit.size() != 2) return value;  // undefined here
  return static_cast<char16_t>(static_cast<unsigned char>(unit[0]) |
                               static_cast<unsigned char>(unit[1]) << 8);
}

}  // namespace kavos
