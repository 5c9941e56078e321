// The file list: entries of 8-bit device text, each marked or unmarked, kept in
// the order they were added. The text stays bytes; it is decoded only for show.
#pragma once

#include <QAbstractListModel>
#include <QListView>
#include <string>
#include <string_view>
#include <vector>

namespace kavos {

class FileListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  using QAbstractListModel::QAbstractListModel;

  int Count() const { return static_cast<int>(entries_.size()); }

  // Appends an unmarked entry. The list holds zero-terminated text, so a
  // payload is cut at its first zero byte.
  void Append(std::string_view text);
  void Clear();

  // Each throws std::out_of_range for an index outside the list, as a look at
  // an entry of a list that was emptied meanwhile must fail.
  const std::string& Text(int index) const;
  bool Marked(int index) const;
  void SetMarked(int index, bool marked);

  int MarkedCount() const;

  // Gives every entry the mark that `markFor(text)` returns, then tells the
  // view once for the changed range, so marking a long list repaints once.
  template <class MarkFor>
  void MarkEach(MarkFor markFor) {
    int first = -1, last = -1;
    for (int i = 0; i < Count(); ++i) {
      bool marked = markFor(entries_[i].text);
      if (marked == entries_[i].marked) continue;
      entries_[i].marked = marked;
      if (first < 0) first = i;
      last = i;
    }
    if (first >= 0) emit dataChanged(index(first), index(last), {Qt::CheckStateRole});
  }

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  struct Entry {
    std::string text;
    bool marked = false;
  };
  const Entry& At(int index) const;

  std::vector<Entry> entries_;
};

class CheckListBox : public QListView {
  Q_OBJECT

 public:
  explicit CheckListBox(QWidget* parent = nullptr);
  FileListModel& Entries() { return model_; }
  const FileListModel& Entries() const { return model_; }

 private:
  FileListModel model_;
};

}  // namespace kavos
