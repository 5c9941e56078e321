// How many terminal columns a text takes. The text kavos lines up is UTF-8 made from the
// device's code page 1250 (names, sizes) and its own ASCII words, and every character of code
// page 1250 takes one column: counting code points is exact for it, without a locale's
// wcwidth (which Windows lacks).
#pragma once

#include <cstddef>
#include <string_view>

#include "common/Utf8.h"

namespace kavos::console {

inline std::size_t DisplayWidth(std::string_view utf8) {
  std::size_t columns = 0;
  for (const char c : utf8) {
    if (!IsUtf8Continuation(static_cast<unsigned char>(c))) ++columns;
  }
  return columns;
}

}  // namespace kavos::console
