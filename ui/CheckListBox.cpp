#include "ui/CheckListBox.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <stdexcept>

#include "ui/Text.h"

namespace kavos {
namespace {

constexpr int kEntryHeight = 20;
constexpr int kCheckBoxSize = 13;
constexpr int kCheckBoxLeft = 3;
constexpr int kTextLeft = kCheckBoxLeft + kCheckBoxSize + 5;

}  // namespace

void FileListModel::Append(std::string_view text) {
  text = text.substr(0, text.find('\0'));
  entries_.push_back({std::string(text), FromDevice(text), false});
  emit Appended(Count() - 1);
}

void FileListModel::Clear() {
  entries_.clear();
  emit Cleared();
}

const FileListModel::Entry& FileListModel::At(int index) const {
  if (index < 0 || index >= Count()) {
    throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
  }
  return entries_[index];
}

const std::string& FileListModel::Text(int index) const { return At(index).text; }

const QString& FileListModel::DisplayText(int index) const { return At(index).display; }

bool FileListModel::Marked(int index) const { return At(index).marked; }

void FileListModel::SetMarked(int index, bool marked) {
  if (At(index).marked == marked) return;
  entries_[index].marked = marked;
  emit MarksChanged(index, index);
}

int FileListModel::MarkedCount() const {
  int count = 0;
  for (const Entry& entry : entries_) count += entry.marked;
  return count;
}

CheckListBox::CheckListBox(QWidget* parent) : QAbstractScrollArea(parent), entries_(this) {
  setFocusPolicy(Qt::StrongFocus);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  viewport()->setBackgroundRole(QPalette::Base);
  verticalScrollBar()->setSingleStep(1);
  scrollRangeUpdate_.setSingleShot(true);
  scrollRangeUpdate_.setInterval(50);
  connect(&scrollRangeUpdate_, &QTimer::timeout, this, &CheckListBox::UpdateScrollRange);
  connect(&entries_, &FileListModel::Appended, this, [this](int row) {
    if (!scrollRangeUpdate_.isActive()) scrollRangeUpdate_.start();
    UpdateRows(row, row);
  });
  connect(&entries_, &FileListModel::Cleared, this, [this] {
    current_ = -1;
    UpdateScrollRange();
    viewport()->update();
  });
  connect(&entries_, &FileListModel::MarksChanged, this, &CheckListBox::UpdateRows);
}

int CheckListBox::FirstVisibleRow() const { return verticalScrollBar()->value(); }

int CheckListBox::VisibleRows() const { return viewport()->height() / kEntryHeight; }

QRect CheckListBox::RowRect(int row) const {
  return {0, (row - FirstVisibleRow()) * kEntryHeight, viewport()->width(), kEntryHeight};
}

QRect CheckListBox::CheckBoxRect(int row) const {
  QRect rowRect = RowRect(row);
  return {kCheckBoxLeft, rowRect.top() + (kEntryHeight - kCheckBoxSize) / 2, kCheckBoxSize,
          kCheckBoxSize};
}

// Repaints only the rows of [first, last] that are on the screen.
void CheckListBox::UpdateRows(int first, int last) {
  int top = std::max(first, FirstVisibleRow());
  int bottom = std::min(last, FirstVisibleRow() + VisibleRows());
  if (top > bottom) return;
  viewport()->update(RowRect(top).united(RowRect(bottom)));
}

void CheckListBox::UpdateScrollRange() {
  QScrollBar* bar = verticalScrollBar();
  bar->setPageStep(std::max(1, VisibleRows()));
  bar->setRange(0, std::max(0, entries_.Count() - VisibleRows()));
}

void CheckListBox::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollRange();
}

void CheckListBox::scrollContentsBy(int, int) { viewport()->update(); }

void CheckListBox::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  const QRect area = event->rect();
  const int first = FirstVisibleRow() + area.top() / kEntryHeight;
  const int last = std::min(entries_.Count() - 1, FirstVisibleRow() + area.bottom() / kEntryHeight);
  QStyleOptionViewItem check;
  check.initFrom(this);
  for (int row = first; row <= last; ++row) {
    const QRect rowRect = RowRect(row);
    const bool selected = row == current_;
    if (selected) painter.fillRect(rowRect, palette().highlight());
    check.rect = CheckBoxRect(row);
    check.state = QStyle::State_Enabled | (entries_.Marked(row) ? QStyle::State_On : QStyle::State_Off);
    style()->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, &painter, this);
    painter.setPen(selected ? palette().color(QPalette::HighlightedText)
                            : palette().color(QPalette::Text));
    painter.drawText(rowRect.adjusted(kTextLeft, 0, 0, 0), Qt::AlignVCenter | Qt::TextSingleLine,
                     entries_.DisplayText(row));
    if (selected && hasFocus()) {
      QStyleOptionFocusRect focus;
      focus.initFrom(this);
      focus.rect = rowRect;
      style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
  }
}

void CheckListBox::SetCurrent(int row) {
  if (entries_.Count() == 0) return;
  row = std::clamp(row, 0, entries_.Count() - 1);
  int previous = std::exchange(current_, row);
  if (row < FirstVisibleRow()) {
    verticalScrollBar()->setValue(row);
  } else if (row >= FirstVisibleRow() + VisibleRows()) {
    verticalScrollBar()->setValue(row - VisibleRows() + 1);
  }
  if (previous >= 0) UpdateRows(previous, previous);
  UpdateRows(row, row);
}

void CheckListBox::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const int row = FirstVisibleRow() + event->position().toPoint().y() / kEntryHeight;
  if (row >= entries_.Count()) return;
  SetCurrent(row);
  if (CheckBoxRect(row).contains(event->position().toPoint())) {
    entries_.SetMarked(row, !entries_.Marked(row));
  }
}

void CheckListBox::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Up: SetCurrent(current_ - 1); break;
    case Qt::Key_Down: SetCurrent(current_ + 1); break;
    case Qt::Key_PageUp: SetCurrent(current_ - std::max(1, VisibleRows() - 1)); break;
    case Qt::Key_PageDown: SetCurrent(current_ + std::max(1, VisibleRows() - 1)); break;
    case Qt::Key_Home: SetCurrent(0); break;
    case Qt::Key_End: SetCurrent(entries_.Count() - 1); break;
    case Qt::Key_Space:
      if (current_ >= 0 && current_ < entries_.Count()) {
        entries_.SetMarked(current_, !entries_.Marked(current_));
      }
      break;
    default: QAbstractScrollArea::keyPressEvent(event); return;
  }
  event->accept();
}

}  // namespace kavos
