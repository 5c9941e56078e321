#include "ui/CheckListBox.h"

#include <stdexcept>

#include "ui/Text.h"

namespace kavos {
namespace {

constexpr int kEntryHeight = 20;

}  // namespace

void FileListModel::Append(std::string_view text) {
  text = text.substr(0, text.find('\0'));
  int row = Count();
  beginInsertRows({}, row, row);
  entries_.push_back({std::string(text), false});
  endInsertRows();
}

void FileListModel::Clear() {
  beginResetModel();
  entries_.clear();
  endResetModel();
}

const FileListModel::Entry& FileListModel::At(int index) const {
  if (index < 0 || index >= Count()) {
    throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
  }
  return entries_[index];
}

const std::string& FileListModel::Text(int index) const { return At(index).text; }

bool FileListModel::Marked(int index) const { return At(index).marked; }

void FileListModel::SetMarked(int row, bool marked) {
  if (At(row).marked == marked) return;
  entries_[row].marked = marked;
  emit dataChanged(index(row), index(row), {Qt::CheckStateRole});
}

int FileListModel::MarkedCount() const {
  int count = 0;
  for (const Entry& entry : entries_) count += entry.marked;
  return count;
}

int FileListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : Count();
}

QVariant FileListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= Count()) return {};
  const Entry& entry = entries_[index.row()];
  switch (role) {
    case Qt::DisplayRole: return FromDevice(entry.text);
    case Qt::CheckStateRole: return entry.marked ? Qt::Checked : Qt::Unchecked;
    case Qt::SizeHintRole: return QSize(1, kEntryHeight);
    default: return {};
  }
}

bool FileListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::CheckStateRole || !index.isValid() || index.row() >= Count()) return false;
  SetMarked(index.row(), value.value<Qt::CheckState>() == Qt::Checked);
  return true;
}

Qt::ItemFlags FileListModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
}

CheckListBox::CheckListBox(QWidget* parent) : QListView(parent), model_(this) {
  setModel(&model_);
  // Every entry has the same height: the view then lays out a long list
  // without asking each entry.
  setUniformItemSizes(true);
}

}  // namespace kavos
