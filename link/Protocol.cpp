/*
 * Converts between a response header's two fixed-width text fields and their numbers.
 */
#include "link/Protocol.h"

#include "link/IntegerFromText.h"

namespace kavos {

std::string_view FormatHeader(uint16_t length, uint16_t code, char (&out)[kHeaderSize]) {
  auto put = [&out](std::size_t at, unsigned value) {
    // Fills the field from its last digit backwards, so 42 becomes "0042".
    for (std::size_t i = kHeaderFieldSize; i-- > 0;) {
      out[at + i] = static_cast<char>('0' + value % 10);
      value /= 10;
    }
  };
  // The remainder keeps a value within its four characters: 12345 goes out as "2345".
  put(0, length % 10000);
  put(kHeaderFieldSize, code % 10000);
  return {out, kHeaderSize};
}

uint16_t LengthField(std::string_view header) {
  // A negative field wraps: "  -1" is read as 65535.
  return static_cast<uint16_t>(IntegerFromText(header.substr(0, kHeaderFieldSize)));
}

uint16_t CodeField(std::string_view header) {
  return static_cast<uint16_t>(IntegerFromText(header.substr(kHeaderFieldSize, kHeaderFieldSize)));
}

}  // namespace kavos
