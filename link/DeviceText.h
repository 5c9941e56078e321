// Texts as the device sends them. The device speaks code page 1250 (Czech
// letters and the rest of Central Europe): a program written in UTF-8 converts
// its texts here before they go on the wire (the emulator's messages, names
// typed on a command line), and the device's bytes back before a person reads
// them (a log, a terminal, a script's JSON).
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace kavos {

// UTF-8 to code page 1250. A character the code page lacks becomes '?', and so
// does each byte of a malformed UTF-8 sequence.
std::string DeviceText(std::string_view utf8);

// Code page 1250 to UTF-8, for a person to read. Control characters and the
// five bytes the code page leaves undefined are shown as \xNN, and a backslash
// as "\\", so every byte can be told from the line and no byte from the
// device reaches a terminal as a control sequence.
std::string ReadableText(std::string_view deviceBytes);

// Code page 1250 to UTF-16, one character for every byte, for a screen that shows the device's
// text as it is: the five bytes the code page leaves undefined become the control characters of
// the same number (U+0081, U+0083, ...), as both Windows' tables and ICU's have them.
std::u16string DeviceCharacters(std::string_view deviceBytes);

}  // namespace kavos
