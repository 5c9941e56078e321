// Where responses are read from: the TCP client, or an in-memory stand-in.
#pragma once

#include <cstddef>

namespace kavos {

class ByteSource {
 public:
  virtual ~ByteSource() = default;

  // Reads exactly n bytes into dest, or throws. dest is written only when all
  // n bytes are there; with n == 0 it returns at once.
  virtual void ReadExact(char* dest, std::size_t n) = 0;

  // Reads n bytes and drops them, or throws. Bytes already stored are used
  // first; a failure leaves what it had not yet dropped for the next read.
  virtual void Skip(std::size_t n);
};

}  // namespace kavos
