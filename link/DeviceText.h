// Texts as the device sends them. The device speaks code page 1250 (Czech
// letters and the rest of Central Europe): a program written in UTF-8 converts
// its texts here before they go on the wire (the emulator's messages, names
// typed on a command line), and the device's bytes back before a person reads
// them (a log, a terminal, a script's JSON).
#pragma once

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

}  // namespace kavos
