// The words of the status line for what an operation reports: the system's own Czech texts,
// in UTF-8, shared by every program that shows them (the window's status line, the console
// program's messages).
#pragma once

#include <string>
#include <string_view>

#include "operations/Status.h"

namespace kavos {

// Turns device bytes (code page 1250) into UTF-8 the way the showing program wants them.
using DeviceTextDecoder = std::string (*)(std::string_view deviceBytes);

// The status line's text for `status`; its device bytes go through `fromDevice`.
std::string StatusWords(const Status& status, DeviceTextDecoder fromDevice);

}  // namespace kavos
