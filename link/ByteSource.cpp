/*
 * Discards bytes by reading them through ReadExact in bounded chunks.
 */
#include "link/ByteSource.h"

#include <algorithm>

namespace kavos {

void ByteSource::Skip(std::size_t n) {
  char scratch[1024];
  while (n > 0) {
    // For example, 2500 bytes go as 1024, 1024, 452.
    std::size_t chunk = std::min(n, sizeof scratch);
    ReadExact(scratch, chunk);
    n -= chunk;
  }
}

}  // namespace kavos
