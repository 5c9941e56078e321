/*
 * Converts text between UTF-8 and the device's single-byte code page through one table,
 * kUpperHalf. DeviceText decodes each UTF-8 sequence to a character, which DeviceByte searches for
 * in the table; LogText goes the other way, indexing the table by byte and handing the character
 * to AppendUtf8. Neither direction reports failure: what cannot be converted becomes '?' on the
 * wire and an escape in the log.
 */
#include "emulator/DeviceText.h"

#include <array>
#include <cstdint>
#include <cstdio>

namespace kavos::emulator {
namespace {

// The Unicode character of each byte from 0x80 to 0xFF; 0 where the code page
// defines none. Bytes below 0x80 are ASCII.
constexpr std::array<char16_t, 128> kUpperHalf = {
    0x20AC, 0, 0x201A, 0, 0x201E, 0x2026, 0x2020, 0x2021,                   // 0x80
    0, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,              // 0x88
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,              // 0x90
    0, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,              // 0x98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,         // 0xA0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,         // 0xA8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,         // 0xB0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,         // 0xB8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,         // 0xC0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,         // 0xC8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,         // 0xD0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,         // 0xD8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,         // 0xE0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,         // 0xE8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,         // 0xF0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,         // 0xF8
};

// The index found is the byte's distance from 0x80: U+010D stands at index 0x68, so it gives byte
// 0xE8.
char DeviceByte(char32_t character) {
  if (character < 0x80) return static_cast<char>(character);
  for (std::size_t i = 0; i < kUpperHalf.size(); ++i) {
    if (kUpperHalf[i] != 0 && kUpperHalf[i] == character) return static_cast<char>(0x80 + i);
  }
  return '?';
}

// Three bytes are enough because the characters passed in come from ASCII or the table's 16-bit
// entries. U+010D takes the two-byte branch: 0xC0 | 4 is 0xC4, and 0x80 | 0x0D is 0x8D.
void AppendUtf8(std::string& out, char32_t character) {
  if (character < 0x80) {
    out += static_cast<char>(character);
  } else if (character < 0x800) {
    out += static_cast<char>(0xC0 | (character >> 6));
    out += static_cast<char>(0x80 | (character & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (character >> 12));
    out += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (character & 0x3F));
  }
}

}  // namespace

std::string DeviceText(std::string_view utf8) {
  std::string out;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    // The length of the sequence that this byte starts; 0 for a byte that
    // cannot start one.
    const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3
                               : (lead >> 3) == 0x1E ? 4 : 0;
    char32_t character = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
    // A sequence cut off by the end of the text fails here, which keeps the loop below from
    // reading past it.
    bool whole = length != 0 && i + length <= utf8.size();
    for (std::size_t k = 1; whole && k < length; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + k]);
      whole = (next & 0xC0) == 0x80;
      character = (character << 6) | (next & 0x3F);
    }
    if (!whole) {
      out += '?';
      ++i;
      continue;
    }
    out += DeviceByte(character);
    i += length;
  }
  return out;
}

std::string LogText(std::string_view deviceBytes) {
  std::string out;
  for (char byte : deviceBytes) {
    const auto value = static_cast<unsigned char>(byte);
    // An undefined byte such as 0x81 becomes character 0 here, which sends it to the escape branch
    // as \x81.
    const char32_t character = value < 0x80 ? value : kUpperHalf[value - 0x80];
    if (byte == '\\') {
      out += "\\\\";
    } else if (character < 0x20 || character == 0x7F || character == 0) {
      // Room for the backslash, the x, two digits and the terminating null; value is at most 0xFF.
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned>(value));
      out += escape;
    } else {
      AppendUtf8(out, character);
    }
  }
  return out;
}

}  // namespace kavos::emulator
