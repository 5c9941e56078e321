/*
 * Cuts the further text out of an entry in place.
 */
#include "link/EntryFileName.h"

#include "link/EntryConvention.h"

namespace kavos {

std::string EntryFileName(std::string entry) {
  // The size is read anew each pass, because erase shortens the entry.
  for (std::size_t i = 0; i < entry.size(); ++i) {
    std::size_t behindExtension = i + 1 + kExtensionSize;
    if (entry[i] == '.' && behindExtension < entry.size())
      entry.erase(behindExtension, kFurtherTextSize);
  }
  return entry;
}

}  // namespace kavos
