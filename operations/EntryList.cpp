/*
 * Keeps the entries in a vector and tells the observer, if there is one, once a change is in
 * place, so a view that reads the list back sees its new state.
 */
#include "operations/EntryList.h"

#include "link/EntryConvention.h"

namespace kavos {

ListIndexOutOfBounds::ListIndexOutOfBounds(int index)
    : std::out_of_range("List index out of bounds (" + std::to_string(index) + ")") {}

void CheckEntryIndex(int index, int count) {
  if (index < 0 || index >= count) throw ListIndexOutOfBounds(index);
}

void VectorEntryList::Append(std::string_view text) {
  entries_.push_back({std::string(EntryText(text)), false});
  if (observer_) observer_->AfterAppend(Count() - 1);
}

void VectorEntryList::Clear() {
  entries_.clear();
  if (observer_) observer_->AfterClear();
}

void VectorEntryList::MarkEach(const std::function<bool(const std::string&)>& markFor) {
  int first = -1, last = -1;
  for (int i = 0; i < Count(); ++i) {
    Entry& entry = entries_[i];
    const bool marked = markFor(entry.text);
    // Skipping unchanged marks keeps them from widening the range: if only entries 2 and 5 change,
    // first is 2 and last is 5; if none does, first stays -1 and nothing is reported.
    if (marked == entry.marked) continue;
    entry.marked = marked;
    if (first < 0) first = i;
    last = i;
  }
  if (first >= 0 && observer_) observer_->AfterMarksChange(first, last);
}

void VectorEntryList::SetMarked(int index, bool marked) {
  // At throws for a bad index before anything changes, so the unchecked access below stays within
  // bounds.
  if (At(index).marked == marked) return;
  entries_[index].marked = marked;
  if (observer_) observer_->AfterMarksChange(index, index);
}

int VectorEntryList::MarkedCount() const {
  int count = 0;
  for (const Entry& entry : entries_) count += entry.marked;
  return count;
}

const VectorEntryList::Entry& VectorEntryList::At(int index) const {
  CheckEntryIndex(index, Count());
  return entries_[index];
}

}  // namespace kavos
