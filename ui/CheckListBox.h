// The file list's view: its entries (FileListModel) one per row, each with a
// check box. The text stays bytes; it is decoded only for show.
#pragma once

#include <QAbstractScrollArea>
#include <QTimer>
#include <functional>

#include "ui/FileListModel.h"

namespace kavos {

// Shows the entries one per row, 20 pixels high. Appending an entry costs the
// same however long the list is: only a row that becomes visible is painted,
// and nothing is laid out again (a list or table view lays out and repaints
// its whole viewport after every append, which made reading a long list slow).
// A click on an entry's check box or the space bar on the selected entry turns
// its mark over; a click elsewhere selects it. An entry whose file is downloaded
// already shows a tick right after its name, drawn in the entry's text colour
// at any scale; its mark is its own.
class CheckListBox : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit CheckListBox(QWidget* parent = nullptr);

  FileListModel& Entries() { return entries_; }
  const FileListModel& Entries() const { return entries_; }

  int CurrentRow() const { return current_; }
  // The rectangle of an entry's row, and of its check box, in viewport
  // coordinates.
  QRect EntryRect(int row) const;
  QRect CheckBoxRect(int row) const;
  // The entry shown at a point of the viewport, or -1.
  int RowAt(QPoint at) const;

  // Where an entry's text is painted, in viewport coordinates. An entry is a
  // file name with a three-character extension followed by further text, the
  // device's size column padded with blanks; the file name is painted at the
  // left and the further text right-aligned at the list's right edge, so the
  // sizes line up in any face. The entry's bytes are not changed.
  struct TextRects {
    QRect name;
    QRect size;        // empty when the entry has no further text
    QRect downloaded;  // the tick after the name; empty when the file is not downloaded
    // The two parts of the text, viewing the entry's display text: valid
    // while the list is unchanged.
    QStringView nameText;
    QStringView sizeText;
  };
  TextRects EntryTextRects(int row) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  int FirstVisibleRow() const;
  int VisibleRows() const;
  void UpdateRows(int first, int last);
  void UpdateScrollRange();
  void SetCurrent(int row);
  // Tells a screen reader, when one listens, what changed.
  void AnnounceAppended(int row);
  void AnnounceMarks(int first, int last);
  void AnnounceDownloaded(int first, int last);
  void AnnounceRows(int first, int last, const std::function<void(int)>& each);
  void AnnounceCleared();
  void AnnounceCurrent();

  FileListModel entries_;
  int current_ = -1;
  // Appends bring the scroll bar up to date at most every few tens of
  // milliseconds: repainting it (and the frame behind it) after every entry
  // would cost more than reading the entry.
  QTimer scrollRangeUpdate_;
};

}  // namespace kavos
