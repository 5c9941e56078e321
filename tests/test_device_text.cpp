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

}  // namespace
}  // namespace kavos
