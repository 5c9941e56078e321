#include "operations/EntryList.h"

#include <stdexcept>

namespace kavos {

void VectorEntryList::Append(std::string_view text) {
  entries_.push_back({std::string(text.substr(0, text.find('\0'))), false});
}

void VectorEntryList::MarkEach(const std::function<bool(const std::string&)>& markFor) {
  for (Entry& entry : entries_) entry.marked = markFor(entry.text);
}

void VectorEntryList::SetMarked(int index, bool marked) {
  At(index);
  entries_[index].marked = marked;
}

const VectorEntryList::Entry& VectorEntryList::At(int index) const {
  if (index < 0 || index >= Count()) {
    throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
  }
  return entries_[index];
}

}  // namespace kavos
