/*
 * Draws a scrolling list of entries, each with a check box, a name, an optional size and a tick
 * once downloaded, and handles its mouse and keyboard input. The entries live in a FileListModel:
 * input changes a mark there, and the model's signal then repaints the rows and informs the screen
 * reader. The scroll bar counts rows and not pixels, so its value is the first visible row, from
 * which painting and hit testing both derive their positions. The current row belongs to the
 * widget itself, with -1 for none.
 */
#include "ui/CheckListBox.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>

#include "link/ListEntry.h"
#include "ui/Accessibility.h"
#include "ui/SteadyScrollBar.h"

namespace kavos {
namespace {

constexpr int kEntryHeight = 20;
constexpr int kCheckBoxSize = 13;
constexpr int kCheckBoxLeft = 3;
// The text starts at 3 + 13 + 5 = 21 pixels, five past the check box.
constexpr int kTextLeft = kCheckBoxLeft + kCheckBoxSize + 5;
constexpr int kSizeRightMargin = 6;
constexpr int kSizeGap = 12;  // least room between a file name and its size
constexpr int kTickGap = 5;   // between a file name and the tick that says it is downloaded
// A change of more marks, or downloaded states, than this is announced as one change of the list.
constexpr int kMarksAnnouncedOneByOne = 256;

// The entry's shown name and the further text behind it without its padding blanks, cut in
// `shown` (the entry's characters, one for each of its bytes) where the entry's bytes are.
std::pair<QStringView, QStringView> SplitEntry(const std::string& entry, const QString& shown) {
  const auto cut = static_cast<qsizetype>(ShownNameSize(entry));
  const QStringView whole(shown);
  // Both views point into the characters of `shown` and copy nothing, so they last only as long as
  // that data does.
  return {whole.left(cut), whole.mid(cut).trimmed()};
}

// The tick's side: about the height of a small letter, so it reads as a mark beside the name.
int TickSide(const QFontMetrics& metrics) { return std::max(8, metrics.xHeight() + 2); }

// A tick filling `box`, its strokes as thick as a letter's, in the pen's colour.
void DrawTick(QPainter& painter, const QRectF& box) {
  QPainterPath tick;
  tick.moveTo(box.left() + 0.1 * box.width(), box.top() + 0.55 * box.height());
  tick.lineTo(box.left() + 0.4 * box.width(), box.top() + 0.85 * box.height());
  tick.lineTo(box.left() + 0.92 * box.width(), box.top() + 0.15 * box.height());
  QPen pen = painter.pen();
  // A box 12 pixels wide gets a stroke of 2; one of 8 would get 1.33 and is raised to 1.5 to stay
  // readable.
  pen.setWidthF(std::max(1.5, box.width() / 6));
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  // The same painter goes on to draw the focus frame and further rows, which must not inherit the
  // thick pen or the antialiasing.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(pen);
  painter.drawPath(tick);
  painter.restore();
}

}  // namespace

CheckListBox::CheckListBox(QWidget* parent) : QAbstractScrollArea(parent), entries_(this) {
  InstallAccessibleFactory();
  setFocusPolicy(Qt::StrongFocus);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBar(new SteadyScrollBar(Qt::Vertical, this));
  viewport()->setBackgroundRole(QPalette::Base);
  verticalScrollBar()->setSingleStep(1);
  scrollRangeUpdate_.setSingleShot(true);
  scrollRangeUpdate_.setInterval(50);
  connect(&scrollRangeUpdate_, &QTimer::timeout, this, &CheckListBox::UpdateScrollRange);
  connect(&entries_, &FileListModel::Appended, this, [this](int row) {
    // A running timer is left alone: restarting it with each entry would put the new range off for
    // as long as entries arrive less than 50 ms apart.
    if (!scrollRangeUpdate_.isActive()) scrollRangeUpdate_.start();
    UpdateRows(row, row);
    AnnounceAppended(row);
  });
  connect(&entries_, &FileListModel::Cleared, this, [this] {
    // The row it named no longer exists. With no entries the range becomes 0 to 0, which also
    // takes the scroll bar back to the top.
    current_ = -1;
    UpdateScrollRange();
    viewport()->update();
    AnnounceCleared();
  });
  connect(&entries_, &FileListModel::MarksChanged, this, [this](int first, int last) {
    UpdateRows(first, last);
    AnnounceMarks(first, last);
  });
  connect(&entries_, &FileListModel::DownloadedChanged, this, [this](int first, int last) {
    UpdateRows(first, last);
    AnnounceDownloaded(first, last);
  });
}

int CheckListBox::FirstVisibleRow() const { return verticalScrollBar()->value(); }

// Counts whole rows only: a viewport 105 pixels high has 5, and the 5 pixels left over show part
// of a sixth.
int CheckListBox::VisibleRows() const { return viewport()->height() / kEntryHeight; }

QRect CheckListBox::EntryRect(int row) const {
  return {0, (row - FirstVisibleRow()) * kEntryHeight, viewport()->width(), kEntryHeight};
}

// Gives -1 both outside the viewport and in the blank space below the last entry, so callers need
// to test only for a negative row.
int CheckListBox::RowAt(QPoint at) const {
  if (!viewport()->rect().contains(at)) return -1;
  const int row = FirstVisibleRow() + at.y() / kEntryHeight;
  return row < entries_.Count() ? row : -1;
}

CheckListBox::TextRects CheckListBox::EntryTextRects(int row) const {
  const QRect text = EntryRect(row).adjusted(kTextLeft, 0, -kSizeRightMargin, 0);
  const auto [name, size] = SplitEntry(entries_.Text(row), entries_.DisplayText(row));
  QRect sizeRect;
  QRect nameRect = text;
  if (!size.isEmpty()) {
    const int sizeWidth = fontMetrics().horizontalAdvance(size.toString());
    sizeRect = text;
    // QRect's right() is the last pixel inside, hence the + 1: with right() at 99 and a size 40
    // wide, the left edge is 60 and the text covers 60 to 99.
    sizeRect.setLeft(text.right() + 1 - sizeWidth);
    nameRect.setRight(sizeRect.left() - kSizeGap);
  }
  // The tick's rectangle stays empty here, which paintEvent takes as no tick to draw.
  if (!entries_.Downloaded(row)) return {nameRect, sizeRect, {}, name, size};
  // The tick follows the name; a name too long for both is shortened to leave it room.
  const int side = TickSide(fontMetrics());
  nameRect.setRight(nameRect.right() - side - kTickGap);
  const int nameWidth =
      std::min(fontMetrics().horizontalAdvance(name.toString()), nameRect.width());
  const QRect tick(nameRect.left() + nameWidth + kTickGap, text.center().y() - side / 2, side,
                   side);
  return {nameRect, sizeRect, tick, name, size};
}

QRect CheckListBox::CheckBoxRect(int row) const {
  QRect rowRect = EntryRect(row);
  return {kCheckBoxLeft, rowRect.top() + (kEntryHeight - kCheckBoxSize) / 2, kCheckBoxSize,
          kCheckBoxSize};
}

// Repaints only the rows of [first, last] that are on the screen.
void CheckListBox::UpdateRows(int first, int last) {
  int top = std::max(first, FirstVisibleRow());
  // One row past the whole ones is included, because it may be partly visible at the bottom edge.
  int bottom = std::min(last, FirstVisibleRow() + VisibleRows());
  if (top > bottom) return;
  viewport()->update(EntryRect(top).united(EntryRect(bottom)));
}

void CheckListBox::UpdateScrollRange() {
  QScrollBar* bar = verticalScrollBar();
  bar->setPageStep(std::max(1, VisibleRows()));
  // With 30 entries and 5 visible rows the highest value is 25, which puts the last entry at the
  // bottom; a list that fits gets 0 and cannot scroll.
  bar->setRange(0, std::max(0, entries_.Count() - VisibleRows()));
}

void CheckListBox::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollRange();
}

// The offsets passed in count scroll bar steps, which are rows here and not pixels, so they are
// ignored and the whole viewport is repainted.
void CheckListBox::scrollContentsBy(int, int) { viewport()->update(); }

void CheckListBox::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  const QRect area = event->rect();
  const int first = FirstVisibleRow() + area.top() / kEntryHeight;
  // Stops at the last entry when the area reaches below it; an empty list gives -1, and the loop
  // does not run.
  const int last = std::min(entries_.Count() - 1, FirstVisibleRow() + area.bottom() / kEntryHeight);
  QStyleOptionViewItem check;
  check.initFrom(this);
  for (int row = first; row <= last; ++row) {
    const QRect rowRect = EntryRect(row);
    const bool selected = row == current_;
    if (selected) painter.fillRect(rowRect, palette().highlight());
    check.rect = CheckBoxRect(row);
    check.state =
        QStyle::State_Enabled | (entries_.Marked(row) ? QStyle::State_On : QStyle::State_Off);
    style()->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, &painter, this);
    painter.setPen(selected ? palette().color(QPalette::HighlightedText)
                            : palette().color(QPalette::Text));
    const TextRects rects = EntryTextRects(row);
    painter.drawText(
        rects.name, Qt::AlignVCenter | Qt::TextSingleLine,
        fontMetrics().elidedText(rects.nameText.toString(), Qt::ElideRight, rects.name.width()));
    if (!rects.sizeText.isEmpty()) {
      painter.drawText(rects.size, Qt::AlignVCenter | Qt::AlignRight | Qt::TextSingleLine,
                       rects.sizeText.toString());
    }
    if (!rects.downloaded.isEmpty()) DrawTick(painter, rects.downloaded);
    if (selected && hasFocus()) {
      QStyleOptionFocusRect focus;
      focus.initFrom(this);
      focus.rect = rowRect;
      style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
  }
}

// Accepts rows outside the list and clamps them, so the key handler can add and subtract freely:
// with no current row, Up asks for -2 and Down for 0, and both end at the first entry.
void CheckListBox::SetCurrent(int row) {
  if (entries_.Count() == 0) return;
  row = std::clamp(row, 0, entries_.Count() - 1);
  int previous = std::exchange(current_, row);
  if (row < FirstVisibleRow()) {
    verticalScrollBar()->setValue(row);
  } else if (row >= FirstVisibleRow() + VisibleRows()) {
    // Scrolls just far enough to make the row the last whole one: row 7 with 5 visible rows gives
    // 3, showing rows 3 to 7.
    verticalScrollBar()->setValue(row - VisibleRows() + 1);
  }
  if (previous >= 0) UpdateRows(previous, previous);
  UpdateRows(row, row);
  AnnounceCurrent();
}

void CheckListBox::AnnounceAppended(int row) {
  if (!AnnouncementsWanted()) return;
  QAccessibleEvent created(this, QAccessible::ObjectCreated);
  created.setChild(row);
  Announce(created);
}

void CheckListBox::AnnounceMarks(int first, int last) {
  AnnounceRows(first, last, [this](int row) {
    QAccessible::State checked;
    // The event says which state changed and not its new value, so marking and unmarking send the
    // same one, and the reader asks the entry for the rest.
    checked.checked = true;
    QAccessibleStateChangeEvent changed(this, checked);
    changed.setChild(row);
    Announce(changed);
  });
}

void CheckListBox::AnnounceDownloaded(int first, int last) {
  AnnounceRows(first, last, [this](int row) {
    QAccessibleEvent changed(this, QAccessible::DescriptionChanged);
    changed.setChild(row);
    Announce(changed);
  });
}

// A few rows are told one by one (`each`); more as one change of the table's rows.
void CheckListBox::AnnounceRows(int first, int last, const std::function<void(int)>& each) {
  if (!AnnouncementsWanted()) return;
  // Rows 0 to 255 differ by 255 and are still told singly; the 257th row brings the single event
  // for the whole range.
  if (last - first >= kMarksAnnouncedOneByOne) {
    QAccessibleTableModelChangeEvent changed(this, QAccessibleTableModelChangeEvent::DataChanged);
    changed.setFirstRow(first);
    changed.setLastRow(last);
    Announce(changed);
    return;
  }
  for (int row = first; row <= last; ++row) each(row);
}

void CheckListBox::AnnounceCleared() {
  if (!AnnouncementsWanted()) return;
  QAccessibleTableModelChangeEvent reset(this, QAccessibleTableModelChangeEvent::ModelReset);
  Announce(reset);
}

void CheckListBox::AnnounceCurrent() {
  // Without the focus check, a change of the current row would draw the screen reader to the list
  // while the user is in another control.
  if (!AnnouncementsWanted() || !hasFocus() || current_ < 0) return;
  QAccessibleEvent focus(this, QAccessible::Focus);
  focus.setChild(current_);
  Announce(focus);
}

void CheckListBox::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const int row = RowAt(event->position().toPoint());
  if (row < 0) return;
  SetCurrent(row);
  if (CheckBoxRect(row).contains(event->position().toPoint())) {
    entries_.SetMarked(row, !entries_.Marked(row));
  }
}

void CheckListBox::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Up: SetCurrent(current_ - 1); break;
    case Qt::Key_Down: SetCurrent(current_ + 1); break;
    // A page is one row less than fits, so with 5 visible rows the move is 4 and one row stays as
    // a landmark; the lower bound of 1 keeps the key working in a very low list.
    case Qt::Key_PageUp: SetCurrent(current_ - std::max(1, VisibleRows() - 1)); break;
    case Qt::Key_PageDown: SetCurrent(current_ + std::max(1, VisibleRows() - 1)); break;
    case Qt::Key_Home: SetCurrent(0); break;
    case Qt::Key_End: SetCurrent(entries_.Count() - 1); break;
    case Qt::Key_Space:
      if (current_ >= 0 && current_ < entries_.Count()) {
        entries_.SetMarked(current_, !entries_.Marked(current_));
      }
      break;
    // Returns before the accept below, so the base class decides whether an unhandled key goes on
    // to the parent.
    default: QAbstractScrollArea::keyPressEvent(event); return;
  }
  event->accept();
}

}  // namespace kavos
