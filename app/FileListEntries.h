// The window's file list as the engine sees it.
#pragma once

#include "operations/EntryList.h"
#include "ui/CheckListBox.h"

namespace kavos {

// Presents a FileListModel through the engine's EntryList interface by forwarding each call. It
// keeps no copy of texts or marks, so changes made on either side show at once, and the model must
// outlive it.
class FileListEntries : public EntryList {
 public:
  explicit FileListEntries(FileListModel& model) : model_(model) {}

  int Count() const override { return model_.Count(); }
  void Append(std::string_view text) override { model_.Append(text); }
  void Clear() override { model_.Clear(); }
  const std::string& Text(int index) const override { return model_.Text(index); }
  bool Marked(int index) const override { return model_.Marked(index); }
  void MarkEach(const std::function<bool(const std::string&)>& markFor) override {
    model_.MarkEach(markFor);
  }

 private:
  FileListModel& model_;
};

}  // namespace kavos
