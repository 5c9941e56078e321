/*
 * Keeps display_ in step with entries_: each append or clear updates the decoded texts before its
 * signal goes out.
 */
#include "ui/FileListModel.h"

#include "ui/Text.h"

namespace kavos {

const QString& FileListModel::DisplayText(int index) const {
  CheckEntryIndex(index, Count());
  return display_[index];
}

void FileListModel::AfterAppend(int index) {
  display_.push_back(FromDevice(entries_.Text(index)));
  emit Appended(index);
}

void FileListModel::AfterClear() {
  display_.clear();
  emit Cleared();
}

}  // namespace kavos
