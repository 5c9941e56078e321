// The dialog of the download history ("Historie stahování"): a table of every event the
// history holds, newest first, whoever wrote it (the window, its automatic runs, kavos), with
// its time, the file, its size, the folder and what happened. Enter or a double click on a row
// opens the row's folder in the file manager. The table takes the focus, the arrow keys and
// Page Up/Down move through its rows, and a screen reader reads each cell with its column.
#pragma once

#include <QDialog>
#include <QString>
#include <vector>

#include "records/DownloadHistory.h"
#include "ui/Notifier.h"

class QLabel;
class QTableWidget;

namespace kavos {

class HistoryDialog : public QDialog {
  Q_OBJECT

 public:
  // The columns, in their order.
  enum Column { kTime, kFile, kSize, kFolder, kEvent, kColumnCount };

  HistoryDialog(FolderOpener open, QWidget* parent = nullptr);

  // Shows the events of `lines` (oldest first, as the history holds them), newest at the top,
  // and below the table where they were read from, or why they could not be (`problem`, UTF-8).
  void Show(const std::vector<HistoryLine>& lines, const QString& file, const QString& problem);

  // For tests alone: the table and the line below it.
  QTableWidget* TableForTests() const { return table_; }
  QLabel* NoteForTests() const { return note_; }

 private:
  void OpenFolderOfRow(int row);

  FolderOpener open_;
  QTableWidget* table_;
  QLabel* note_;
  std::vector<QString> folders_;  // by row
};

// What the dialog's event column says of `line`, in Czech.
QString EventText(const HistoryLine& line);

}  // namespace kavos
