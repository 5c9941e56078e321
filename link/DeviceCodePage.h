// Code page 1250, the device's, converted with each system's own tables: through the C
// library's iconv (DeviceCodePagePosix.cpp), or through Windows' code page calls, as the C
// library there has no iconv (DeviceCodePageWindows.cpp). DeviceText.cpp makes the device's
// texts of these.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kavos {

// What a character the code page lacks, or an input byte that starts no character, becomes.
inline constexpr char kNoCharacter = '?';

// UTF-8 to code page 1250, as DeviceText gives it.
std::string CodePage1250FromUtf8(std::string_view utf8);

// The UTF-8 of the character that `byte` stands for in the code page; none for one of the
// five bytes it leaves undefined.
std::optional<std::string> Utf8OfCodePage1250Byte(char byte);

// The UTF-16 of the character that `byte` stands for; the five bytes the code page leaves
// undefined become the control characters of the same number.
char16_t Utf16OfCodePage1250Byte(unsigned char byte);

}  // namespace kavos
