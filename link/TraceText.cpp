#include "link/TraceText.h"

#include <array>
#include <map>

#include "link/DeviceText.h"

namespace kavos {
namespace {

// Each byte's text: what a person reads of the device's text, with the quote escaped too.
using ByteTexts = std::array<std::string, 256>;

const ByteTexts& TextOfEachByte() {
  static const ByteTexts texts = [] {
    ByteTexts made;
    for (int value = 0; value < 256; ++value) {
      const char byte = static_cast<char>(value);
      made[value] = byte == '"' ? "\\\"" : ReadableText(std::string_view(&byte, 1));
    }
    return made;
  }();
  return texts;
}

// The byte of each character that stands for itself (not escaped), by its UTF-8 text.
const std::map<std::string, char, std::less<>>& ByteOfEachCharacter() {
  static const auto bytes = [] {
    std::map<std::string, char, std::less<>> made;
    const ByteTexts& texts = TextOfEachByte();
    for (int value = 0; value < 256; ++value) {
      if (texts[value].front() != '\\') made.emplace(texts[value], static_cast<char>(value));
    }
    return made;
  }();
  return bytes;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Reads the escape at the start of `text` (which starts with a backslash) and leaves it.
char EscapedByte(std::string_view& text) {
  if (text.size() >= 2 && (text[1] == '\\' || text[1] == '"')) {
    const char byte = text[1];
    text.remove_prefix(2);
    return byte;
  }
  if (text.size() >= 4 && text[1] == 'x' && HexDigit(text[2]) >= 0 && HexDigit(text[3]) >= 0) {
    const char byte = static_cast<char>(HexDigit(text[2]) * 16 + HexDigit(text[3]));
    text.remove_prefix(4);
    return byte;
  }
  throw TraceTextError("a backslash that starts no escape");
}

// Reads the character at the start of `text` and leaves it. UTF-8 is prefix-free, so the
// first length that names a character is its length.
char CharacterByte(std::string_view& text) {
  const auto& bytes = ByteOfEachCharacter();
  for (std::size_t length = 1; length <= 3 && length <= text.size(); ++length) {
    const auto found = bytes.find(text.substr(0, length));
    if (found != bytes.end()) {
      text.remove_prefix(length);
      return found->second;
    }
  }
  throw TraceTextError("a character outside code page 1250, or a bare quote");
}

}  // namespace

std::string TraceEscaped(std::string_view bytes) {
  const ByteTexts& texts = TextOfEachByte();
  std::string text;
  text.reserve(bytes.size());
  for (const char byte : bytes) text += texts[static_cast<unsigned char>(byte)];
  return text;
}

std::string TraceBytes(std::string_view text) {
  std::string bytes;
  while (!text.empty()) bytes += text.front() == '\\' ? EscapedByte(text) : CharacterByte(text);
  return bytes;
}

}  // namespace kavos
