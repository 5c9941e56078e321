// 8-bit text to UTF-16 and back through Windows' own code page tables, in one place: the two
// calls of each conversion (one to measure, one to convert) and their failures.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/SystemApiWindows.h"

namespace kavos {

// The code page of the device's names and texts (Central European).
inline constexpr UINT kDeviceCodePage = 1250;

// The UTF-16 text of `bytes` read in `codePage`; none when a byte sequence is no text there
// or the text is too long for the system's calls. Empty bytes give an empty text.
std::optional<std::wstring> WideFromCodePage(std::string_view bytes, UINT codePage);

// The bytes of `wide` in `codePage`, with no character swapped for a look-alike; none when a
// character has no form there or the text is too long for the system's calls.
std::optional<std::string> CodePageFromWide(std::wstring_view wide, UINT codePage);

}  // namespace kavos
