/*
 * Shortens a list entry in place, so after each cut the scan goes on through the text that moved
 * up.
 */
#include "link/EntryFileName.h"

namespace kavos {

std::string EntryFileName(std::string entry) {
  constexpr std::size_t kExtension = 3;
  constexpr std::size_t kFurtherText = 10;
  for (std::size_t i = 0; i < entry.size(); ++i) {
    std::size_t behindExtension = i + 1 + kExtension;
    if (entry[i] == '.' && behindExtension < entry.size())
      entry.erase(behindExtension, kFurtherText);
  }
  return entry;
}

}  // namespace kavos
