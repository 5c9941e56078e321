/*
 * Fills a read-only table from the history's lines and opens the folder behind a row. Show builds
 * the table backwards and puts each line's folder into folders_ at the same index; a double click
 * and the Enter shortcuts both end in OpenFolderOfRow, which looks the row up there. Row order and
 * folders_ must therefore stay in step: sorting the table by a column would open wrong folders.
 */
#include "app/HistoryDialog.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kavos {
namespace {

QString Utf8(const std::string& text) {
  return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QString TimeText(Seconds at) {
  return QDateTime::fromSecsSinceEpoch(at.time_since_epoch().count())
      .toString(QStringLiteral("d. M. yyyy H:mm:ss"));
}

// "1 234 567 B", grouped as Czech writes numbers.
QString SizeText(const std::optional<std::uint64_t>& bytes) {
  // An unknown size leaves the cell empty, while a size of 0 shows as "0 B".
  if (!bytes) return QString();
  return QLocale(QLocale::Czech).toString(qulonglong(*bytes)) + QStringLiteral(" B");
}

QTableWidgetItem* Cell(const QString& text, Qt::Alignment alignment = Qt::AlignLeft) {
  auto* item = new QTableWidgetItem(text);
  item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);  // read only
  item->setTextAlignment(alignment | Qt::AlignVCenter);
  item->setToolTip(text);
  return item;
}

}  // namespace

QString EventText(const HistoryLine& line) {
  const QString cause = Utf8(line.cause);
  switch (line.event) {
    case HistoryEvent::kStored:
      switch (line.by) {
        case HistoryBy::kWindow: return QStringLiteral("staženo (okno)");
        case HistoryBy::kAutomatic: return QStringLiteral("staženo (automaticky)");
        case HistoryBy::kKavos: return QStringLiteral("staženo (kavos)");
      }
      break;
    case HistoryEvent::kSetAside: return QStringLiteral("odloženo: ") + cause;
    case HistoryEvent::kFailed: return QStringLiteral("selhalo: ") + cause;
    case HistoryEvent::kRecovered: return QStringLiteral("opět funguje");
  }
  // Reached only when `event` or `by` holds none of the values listed above; the switches have no
  // default, so the compiler can warn of a new value left out.
  return cause;
}

HistoryDialog::HistoryDialog(FolderOpener open, QWidget* parent)
    : QDialog(parent),
      open_(std::move(open)),
      table_(new QTableWidget(0, kColumnCount, this)),
      note_(new QLabel(this)) {
  setWindowTitle(QStringLiteral("Historie stahování"));
  table_->setHorizontalHeaderLabels({QStringLiteral("Čas"), QStringLiteral("Soubor"),
                                     QStringLiteral("Velikost"), QStringLiteral("Složka"),
                                     QStringLiteral("Událost")});
  table_->setAccessibleName(QStringLiteral("Historie stahování"));
  table_->setAccessibleDescription(
      QStringLiteral("Nejnovější nahoře. Enter otevře složku souboru."));
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setTabKeyNavigation(false);  // Tab leaves the table for the button
  table_->verticalHeader()->hide();
  table_->horizontalHeader()->setStretchLastSection(true);
  table_->setWordWrap(false);
  connect(table_, &QTableWidget::cellDoubleClicked, this,
          [this](int row, int) { OpenFolderOfRow(row); });
  for (const QKeySequence& key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
    // Works only while the table itself has the focus, so Enter on the button opens no folder.
    // Return and the keypad's Enter are separate keys to Qt.
    auto* enter = new QShortcut(key, table_, nullptr, nullptr, Qt::WidgetShortcut);
    connect(enter, &QShortcut::activated, this, [this] { OpenFolderOfRow(table_->currentRow()); });
  }

  // Paths and error texts go in here, and characters such as < must show as they are.
  note_->setTextFormat(Qt::PlainText);
  note_->setWordWrap(true);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Zavřít"));
  // Enter belongs to the table's rows, never to the button.
  buttons->button(QDialogButtonBox::Close)->setAutoDefault(false);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(table_);
  layout->addWidget(note_);
  layout->addWidget(buttons);
  resize(760, 420);
}

void HistoryDialog::Show(const std::vector<HistoryLine>& lines, const QString& file,
                         const QString& problem) {
  table_->setRowCount(0);
  folders_.clear();
  table_->setRowCount(int(lines.size()));
  int row = 0;
  // With three lines, lines[2] goes to row 0 and lines[0] to row 2. The rows were made before, as
  // setItem needs its row to exist.
  for (auto line = lines.rbegin(); line != lines.rend(); ++line, ++row) {
    table_->setItem(row, kTime, Cell(TimeText(line->time)));
    table_->setItem(row, kFile, Cell(Utf8(line->file)));
    table_->setItem(row, kSize, Cell(SizeText(line->bytes), Qt::AlignRight));
    table_->setItem(row, kFolder, Cell(Utf8(line->folder)));
    table_->setItem(row, kEvent, Cell(EventText(*line)));
    folders_.push_back(Utf8(line->folder));
  }
  table_->resizeColumnsToContents();
  // Makes Enter act on the newest event at once; an empty table has no current row.
  if (row > 0) table_->setCurrentCell(0, kTime);
  if (!problem.isEmpty()) {
    // Both texts go in by one arg call, so a "%2" inside the problem is not taken for a place to
    // fill.
    note_->setText(QStringLiteral("Historii nelze přečíst (%1): %2").arg(problem, file));
  } else if (lines.empty()) {
    note_->setText(QStringLiteral("Zatím nic nestaženo. Historie: %1").arg(file));
  } else {
    note_->setText(QStringLiteral("Historie: %1").arg(file));
  }
  table_->setFocus();
}

void HistoryDialog::OpenFolderOfRow(int row) {
  // currentRow gives -1 when there is no current cell; it must be turned away before the cast
  // makes it a huge index. An event without a folder opens nothing.
  if (row < 0 || row >= int(folders_.size()) || folders_[std::size_t(row)].isEmpty()) return;
  open_(folders_[std::size_t(row)]);
}

}  // namespace kavos
