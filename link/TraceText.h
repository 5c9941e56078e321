// How a wire trace writes bytes as text, and reads them back. A byte of code page 1250 that
// is a printable character stands as that character (in UTF-8), as the device's texts read;
// every other byte (a control character, one of the five the code page leaves undefined)
// stands as \xNN, a backslash as \\ and a double quote as \". So a trace line reads as text
// and gives back every byte exactly.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace kavos {

std::string TraceEscaped(std::string_view bytes);

// The bytes that TraceEscaped wrote as `text`. Throws TraceTextError when the text holds
// something TraceEscaped never writes (a lone backslash, a bare quote, a character outside
// the code page).
std::string TraceBytes(std::string_view text);

class TraceTextError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace kavos
