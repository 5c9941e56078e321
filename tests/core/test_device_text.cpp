// Texts in the device's code page 1250, both ways.
#include <gtest/gtest.h>

#include "link/DeviceText.h"

namespace kavos {
namespace {

TEST(DeviceText, Utf8ToCodePage1250) {
  const std::pair<std::string, std::string> cases[] = {
      {"Žádné stahování", "\x8E\xE1\x64n\xE9 stahov\xE1n\xED"},
      {"souborů", "soubor\xF9"},
      {"a\xE6\x97\xA5z", "a?z"},  // a character the code page lacks: one '?'
      {"a\xFF\xC3z", "a??z"},     // each malformed byte: one '?'
      {"", ""},
  };
  for (const auto& [utf8, device] : cases) EXPECT_EQ(DeviceText(utf8), device) << utf8;
}

TEST(DeviceText, CodePage1250ToReadableText) {
  const std::pair<std::string, std::string> cases[] = {
      {"\x8E\xE1\x64n\xE9", "Žádné"},
      {"a\\b", "a\\\\b"},
      {"\n\x7F", "\\x0A\\x7F"},
      {"\x81\x98", "\\x81\\x98"},  // bytes the code page leaves undefined
  };
  for (const auto& [device, log] : cases) EXPECT_EQ(ReadableText(device), log) << log;
}

// What the screen shows: every byte one character, the same on every platform (the window's
// test checks the whole code page against Qt's own decoder where Qt has one).
TEST(DeviceText, CodePage1250ToCharacters) {
  const std::pair<std::string, std::u16string> cases[] = {
      {"\x8E\xE1\x64n\xE9", u"Žádné"},
      {"\x80\x9A\xA0\xFF", u"\u20AC\u0161\u00A0\u02D9"},
      {"\x81\x83\x88\x90\x98", u"\u0081\u0083\u0088\u0090\u0098"},  // undefined: the same number
      {std::string("\0\n\x7F", 3), std::u16string(u"\0\n\x7F", 3)},
      {"", u""},
  };
  for (const auto& [device, shown] : cases) EXPECT_EQ(DeviceCharacters(device), shown) << device;
  // Every defined byte comes back from its character.
  for (int value = 1; value < 256; ++value) {
    const std::string byte(1, static_cast<char>(value));
    const std::u16string character = DeviceCharacters(byte);
    if (character[0] >= 0x80 && character[0] <= 0x9F) continue;  // undefined, or C1 controls
    std::string utf8;
    const char32_t c = character[0];
    if (c < 0x80) {
      utf8 = byte;
    } else if (c < 0x800) {
      utf8 = {static_cast<char>(0xC0 | c >> 6), static_cast<char>(0x80 | (c & 0x3F))};
    } else {
      utf8 = {static_cast<char>(0xE0 | c >> 12), static_cast<char>(0x80 | (c >> 6 & 0x3F)),
              static_cast<char>(0x80 | (c & 0x3F))};
    }
    EXPECT_EQ(DeviceText(utf8), byte) << "byte " << value;
  }
}

}  // namespace
}  // namespace kavos
