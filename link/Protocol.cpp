#include "link/Protocol.h"

namespace kavos {

std::string_view FormatHeader(uint16_t length, uint16_t code, char (&out)[kHeaderSize]) {
  auto put = [&out](std::size_t at, unsigned value) {
    for (std::size_t i = kHeaderFieldSize; i-- > 0;) {
      out[at + i] = static_cast<char>('0' + value % 10);
      value /= 10;
    }
  };
  put(0, length % 10000);
  put(kHeaderFieldSize, code % 10000);
  return {out, kHeaderSize};
}

}  // namespace kavos
