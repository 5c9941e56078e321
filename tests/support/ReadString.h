// Reads exactly n bytes from a source as a string, for tests that look at raw bytes.
#pragma once

#include <string>

#include "link/ByteSource.h"

namespace kavos::test {

inline std::string ReadString(ByteSource& source, std::size_t n) {
  std::string text(n, '\0');
  source.ReadExact(text.data(), n);
  return text;
}

}  // namespace kavos::test
