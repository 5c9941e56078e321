/*
 * Escapes byte by byte; bytes from 0x80 up pass unchanged, so multi-byte UTF-8 stays whole.
 */
#include "console/Json.h"

#include <cstdio>

namespace kavos::console {

std::string JsonString(std::string_view utf8) {
  std::string out = "\"";
  for (char c : utf8) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escape[7];
      std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(c));
      out += escape;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace kavos::console
