/*
 * Keeps the decoded texts and downloaded flags in step with the entries, changing both before
 * listeners are told.
 */
#include "ui/FileListModel.h"

#include "ui/Text.h"

namespace kavos {

const QString& FileListModel::DisplayText(int index) const {
  CheckEntryIndex(index, Count());
  return display_[index];
}

bool FileListModel::Downloaded(int index) const {
  CheckEntryIndex(index, Count());
  return downloaded_[index];
}

void FileListModel::RecheckDownloaded() {
  int first = -1;
  int last = -1;
  for (int index = 0; index < Count(); ++index) {
    const bool downloaded = downloadedRule_ && downloadedRule_(entries_.Text(index));
    if (downloaded_[index] == downloaded) continue;
    downloaded_[index] = downloaded;
    if (first < 0) first = index;
    last = index;
  }
  // One signal spans all changes: if entries 2 and 7 changed, it carries (2, 7), and unchanged
  // ones between are included. Without a change nothing is sent.
  if (first >= 0) emit DownloadedChanged(first, last);
}

void FileListModel::AfterAppend(int index) {
  display_.push_back(FromDevice(entries_.Text(index)));
  downloaded_.push_back(downloadedRule_ && downloadedRule_(entries_.Text(index)));
  // Emitted last, so a listener can already read the new entry's text and flag.
  emit Appended(index);
}

void FileListModel::AfterClear() {
  display_.clear();
  downloaded_.clear();
  emit Cleared();
}

}  // namespace kavos
