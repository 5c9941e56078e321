/*
 * Converts whole texts to and from the device's code page through the per-character code page
 * functions; of the two ways back, one escapes bytes for a reader and one keeps every position.
 */
#include "link/DeviceText.h"

#include <cstdio>

#include "link/DeviceCodePage.h"

namespace kavos {
namespace {

// A byte shown by its number.
std::string Escaped(unsigned char value) {
  // Backslash, 'x', two digits and the terminating zero: byte 0x07 gives \x07.
  char escape[5];
  std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned>(value));
  return escape;
}

}  // namespace

std::string DeviceText(std::string_view utf8) { return CodePage1250FromUtf8(utf8); }

std::string ReadableText(std::string_view deviceBytes) {
  std::string out;
  for (char byte : deviceBytes) {
    const auto value = static_cast<unsigned char>(byte);
    // Doubled, so that a backslash from the device is not taken for the start of an escape.
    if (byte == '\\') {
      out += "\\\\";
      continue;
    }
    const std::optional<std::string> character =
        value < 0x20 || value == 0x7F ? std::nullopt : Utf8OfCodePage1250Byte(byte);
    out += character ? *character : Escaped(value);
  }
  return out;
}

std::u16string DeviceCharacters(std::string_view deviceBytes) {
  // Every byte is one character of the code page: a table made once serves every call.
  static const std::array<char16_t, 256> characters = [] {
    std::array<char16_t, 256> table{};
    for (unsigned value = 0; value < table.size(); ++value) {
      table[value] = Utf16OfCodePage1250Byte(static_cast<unsigned char>(value));
    }
    return table;
  }();
  std::u16string out(deviceBytes.size(), u'\0');
  for (std::size_t i = 0; i < deviceBytes.size(); ++i) {
    // Where char is signed, byte 0xE8 would be a negative index without the cast.
    out[i] = characters[static_cast<unsigned char>(deviceBytes[i])];
  }
  return out;
}

}  // namespace kavos
