/*
 * Converts text in pieces of up to 256 output bytes through an iconv descriptor that the object
 * owns.
 */
#include "common/IconvPosix.h"

#include <cerrno>
#include <stdexcept>

namespace kavos {

Iconv::Iconv(const char* to, const char* from) : descriptor_(::iconv_open(to, from)) {
  if (descriptor_ == reinterpret_cast<iconv_t>(-1)) {
    throw std::runtime_error(std::string("no conversion from ") + from + " to " + to);
  }
}

Iconv::~Iconv() { ::iconv_close(descriptor_); }

int Iconv::Convert(std::string_view& in, std::string& out) {
  ::iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);  // a fresh start
  char buffer[256];
  while (!in.empty()) {
    char* source = const_cast<char*>(in.data());
    std::size_t sourceLeft = in.size();
    char* target = buffer;
    std::size_t targetLeft = sizeof buffer;
    const std::size_t result = ::iconv(descriptor_, &source, &sourceLeft, &target, &targetLeft);
    // Saved at once, because the append below may allocate and change errno.
    const int error = errno;
    out.append(buffer, target - buffer);
    in.remove_prefix(in.size() - sourceLeft);
    if (result != static_cast<std::size_t>(-1)) continue;
    // E2BIG only means the buffer is full: 300 ASCII bytes going to UTF-8 append 256, and the next
    // pass converts the remaining 44.
    if (error != E2BIG) return error;
  }
  return 0;
}

}  // namespace kavos
