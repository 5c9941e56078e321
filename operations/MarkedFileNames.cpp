/*
 * Gathers the names in a set, so marked entries that share a file name yield it once.
 */
#include "operations/MarkedFileNames.h"

#include "link/EntryFileName.h"

namespace kavos {

std::unordered_set<std::string> MarkedFileNames(const EntryList& list) {
  std::unordered_set<std::string> names;
  for (int i = 0; i < list.Count(); ++i) {
    if (list.Marked(i)) names.insert(EntryFileName(list.Text(i)));
  }
  return names;
}

}  // namespace kavos
