// The facts of UTF-8 that the conversions and the console's column counts share.
#pragma once

#include <cstddef>

namespace kavos {

// The length of the UTF-8 sequence that `lead` starts: 1 to 4, or 0 for a byte that starts
// none (a continuation byte, an overlong lead, a lead beyond U+10FFFF).
constexpr std::size_t Utf8SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead < 0xC2) return 0;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  if (lead < 0xF5) return 4;
  return 0;
}

// Whether `byte` continues a sequence rather than starting one.
constexpr bool IsUtf8Continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace kavos
