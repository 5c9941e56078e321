#include "link/DeviceText.h"

#include <cstdio>

#ifdef _WIN32
#include "common/CodePageWindows.h"
#include "common/Utf8.h"
#else
#include "common/IconvPosix.h"
#endif

namespace kavos {
namespace {

// A character the code page lacks, or an input byte that starts no character.
constexpr char kNoCharacter = '?';

// A byte shown by its number.
std::string Escaped(unsigned char value) {
  char escape[5];
  std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned>(value));
  return escape;
}

}  // namespace

#ifdef _WIN32
// Windows converts with its own code page tables, which the C library's iconv lacks there.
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

std::string DeviceText(std::string_view utf8) {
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

std::string ReadableText(std::string_view deviceBytes) {
  std::string out;
  for (char byte : deviceBytes) {
    const auto value = static_cast<unsigned char>(byte);
    if (byte == '\\') {
      out += "\\\\";
      continue;
    }
    wchar_t character = 0;
    char utf8[4];
    int count = 0;
    // Windows gives the bytes the code page leaves undefined the control characters of the
    // same number, which the code page itself never uses.
    if (value >= 0x20 && value != 0x7F &&
        MultiByteToWideChar(kDeviceCodePage, MB_ERR_INVALID_CHARS, &byte, 1, &character, 1) == 1 &&
        !(character >= 0x80 && character <= 0x9F)) {
      count = WideCharToMultiByte(CP_UTF8, 0, &character, 1, utf8, sizeof utf8, nullptr, nullptr);
    }
    if (count > 0) {
      out.append(utf8, count);
    } else {
      out += Escaped(value);
    }
  }
  return out;
}

namespace {

char16_t DecodedByte(unsigned char value) {
  const char byte = static_cast<char>(value);
  wchar_t character = value;
  MultiByteToWideChar(kDeviceCodePage, 0, &byte, 1, &character, 1);
  return static_cast<char16_t>(character);
}

}  // namespace

#else
namespace {

constexpr std::size_t kUtf32Unit = 4;

}  // namespace

std::string DeviceText(std::string_view utf8) {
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

char16_t DecodedByte(unsigned char value) {
  thread_local Iconv toUtf16("UTF-16LE", "CP1250");
  const char byte = static_cast<char>(value);
  std::string_view one(&byte, 1);
  std::string unit;
  if (toUtf16.Convert(one, unit) != 0 || unit.size() != 2) return value;  // undefined here
  return static_cast<char16_t>(static_cast<unsigned char>(unit[0]) |
                               static_cast<unsigned char>(unit[1]) << 8);
}

std::string ReadableText(std::string_view deviceBytes) {
  thread_local Iconv toUtf8("UTF-8", "CP1250");
  std::string out;
  for (char byte : deviceBytes) {
    const auto value = static_cast<unsigned char>(byte);
    std::string_view one(&byte, 1);
    std::string character;
    if (byte == '\\') {
      out += "\\\\";
    } else if (value < 0x20 || value == 0x7F || toUtf8.Convert(one, character) != 0) {
      out += Escaped(value);
    } else {
      out += character;
    }
  }
  return out;
}

#endif

std::u16string DeviceCharacters(std::string_view deviceBytes) {
  // Every byte is one character of the code page: a table made once serves every call.
  static const std::array<char16_t, 256> characters = [] {
    std::array<char16_t, 256> table{};
    for (unsigned value = 0; value < table.size(); ++value) {
      table[value] = DecodedByte(static_cast<unsigned char>(value));
    }
    return table;
  }();
  std::u16string out(deviceBytes.size(), u'\0');
  for (std::size_t i = 0; i < deviceBytes.size(); ++i) {
    out[i] = characters[static_cast<unsigned char>(deviceBytes[i])];
  }
  return out;
}

}  // namespace kavos
