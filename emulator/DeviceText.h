// Texts as the device sends them. The device speaks code page 1250 (Czech
// letters and the rest of Central Europe); the emulator's own messages are
// written in UTF-8 and converted here before they go on the wire, and the
// device's bytes are converted back for the readable log.
#pragma once

#include <string>
#include <string_view>

namespace kavos::emulator {

// UTF-8 to code page 1250. A character the code page lacks becomes '?', and so
// does each byte of a malformed UTF-8 sequence.
std::string DeviceText(std::string_view utf8);

// Code page 1250 to UTF-8, for the log. Control characters and the five bytes
// the code page leaves undefined are shown as \xNN, and a backslash as "\\",
// so every byte can be told from the line.
std::string LogText(std::string_view deviceBytes);

}  // namespace kavos::emulator
