// The download history in the window: the lines its downloads, kavos beside it and a failed
// automatic run add, each once and in order; the dialog that shows them (Ctrl+H, the
// notification area's menu), read by keyboard and screen reader, whose Enter or double click
// opens a file's folder; a history that cannot be written.
#include <QAccessible>
#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QTest>

#include "app/HistoryDialog.h"
#include "records/DownloadHistory.h"
#include "support/ChildProcess.h"
#include "support/CollectorFixture.h"
#include "ui/Text.h"

namespace kavos::test {
namespace {

using namespace std::chrono_literals;

class HistoryTest : public CollectorTest {
 protected:
  std::vector<HistoryLine> Lines() const { return ParseHistory(ReadBytes(dir / "history.csv")); }

  // What the window's buttons do: read the list, mark what is new, download it.
  void DownloadNewWithTheButtons() {
    ClickRead();
    ChooseMarking(Marking::kNotDownloaded);
    ClickDownload();
  }

  void KavosGetNew() const {
    ChildProcess kavos(KAVOS_CONSOLE_EXECUTABLE,
                       {"--settings", (dir / "inici.ini").string(), "--register",
                        (dir / "downloaded.txt").string(), "-q", "get", "--new"});
    ASSERT_EQ(kavos.Wait(), 0) << kavos.Err();
  }

  static QStringList Row(const QTableWidget& table, int row) {
    QStringList cells;
    for (int column = 0; column < table.columnCount(); ++column) {
      cells.append(table.item(row, column)->text());
    }
    return cells;
  }
  // A row's cells from `first` on, as one text a failure prints.
  static std::string Cells(const QStringList& cells, int first = 0) {
    return cells.mid(first).join(" | ").toStdString();
  }
};

TEST_F(HistoryTest, WindowKavosAndAFailedRunEachAddOneLineInOrderAndTheDialogShowsThem) {
  PutOnDevice("A.TXT", "hello");
  TForm1& window = StartWindow();
  DownloadNewWithTheButtons();
  ASSERT_EQ(RegisteredNames(), (std::vector<std::string>{"A.TXT"}));
  PutOnDevice("B.TXT", std::string(1234, 'b'));
  KavosGetNew();
  now += 1h;
  window.Edit2->setText(QString::number(UnusedLoopbackPort()));  // the device is gone
  ASSERT_EQ(RunAt(now), QStringList({"Automatické stahování selhalo"}));

  const std::vector<HistoryLine> lines = Lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].event, HistoryEvent::kStored);
  EXPECT_EQ(lines[0].by, HistoryBy::kWindow);
  EXPECT_EQ(lines[0].file, "A.TXT");
  EXPECT_EQ(lines[0].bytes, 5u);
  EXPECT_EQ(lines[0].time, std::chrono::time_point_cast<std::chrono::seconds>(now - 1h));
  EXPECT_EQ(lines[1].by, HistoryBy::kKavos);
  EXPECT_EQ(lines[1].file, "B.TXT");
  EXPECT_EQ(lines[2].event, HistoryEvent::kFailed);
  EXPECT_EQ(lines[2].by, HistoryBy::kAutomatic);
  const std::string cause = lines[2].cause;
  EXPECT_EQ(cause.rfind("Connection Error_1: spojení odmítnuto, 127.0.0.1:", 0), 0u) << cause;

  // Ctrl+H in the window opens the dialog, the newest event at the top.
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QTest::keyClick(&window, Qt::Key_H, Qt::ControlModifier);
  HistoryDialog* dialog = window.HistoryDialogForTests();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->windowTitle(), "Historie stahování");
  const QTableWidget& table = *dialog->TableForTests();
  ASSERT_EQ(table.rowCount(), 3);
  QStringList headers;
  for (int column = 0; column < table.columnCount(); ++column) {
    headers.append(table.horizontalHeaderItem(column)->text());
  }
  EXPECT_EQ(headers, QStringList({"Čas", "Soubor", "Velikost", "Složka", "Událost"}));
  const QString folder = FromPath(downloads());
  const QString aTime =
      QDateTime::fromSecsSinceEpoch(Clock::to_time_t(now - 1h)).toString("d. M. yyyy H:mm:ss");
  EXPECT_EQ(Cells(Row(table, 0), 1),
            Cells({"", "", folder, "selhalo: " + QString::fromStdString(cause)}));
  EXPECT_EQ(Cells(Row(table, 1), 1), Cells({"B.TXT", "1\u00A0234 B", folder, "staženo (kavos)"}));
  EXPECT_EQ(Cells(Row(table, 2)), Cells({aTime, "A.TXT", "5 B", folder, "staženo (okno)"}));
  EXPECT_EQ(dialog->NoteForTests()->text(), "Historie: " + FromPath(dir / "history.csv"));

  // A screen reader finds the table by its name, and every row's cells with their columns.
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(dialog->TableForTests());
  ASSERT_NE(accessible, nullptr);
  EXPECT_EQ(accessible->text(QAccessible::Name), "Historie stahování");
  QAccessibleTableInterface* cells = accessible->tableInterface();
  ASSERT_NE(cells, nullptr);
  EXPECT_EQ(cells->rowCount(), 3);
  EXPECT_EQ(cells->columnDescription(HistoryDialog::kFile), "Soubor");
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < HistoryDialog::kColumnCount; ++column) {
      QAccessibleInterface* cell = cells->cellAt(row, column);
      ASSERT_NE(cell, nullptr) << row << ", " << column;
      EXPECT_EQ(cell->text(QAccessible::Name), Row(table, row)[column]) << row << ", " << column;
    }
  }
}

// An automatic run's file set aside (here one larger than the client takes) has its line, with
// its cause, beside the files the run stored; the run, which did not fetch everything, ends as
// failed. The dialog says the file was set aside.
TEST_F(HistoryTest, FileSetAsideByAnAutomaticRunHasItsLine) {
  PutOnDevice("A.TXT", "hello");
  PutOnDevice("B.BIG", std::string(1'200'000, 'b'));
  PutOnDevice("C.TXT", "bye");
  TForm1& window = StartWindow();
  now += 1min;
  RunAt(now);

  const std::vector<HistoryLine> lines = Lines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].file, "A.TXT");
  EXPECT_EQ(lines[1].event, HistoryEvent::kSetAside);
  EXPECT_EQ(lines[1].by, HistoryBy::kAutomatic);
  EXPECT_EQ(lines[1].file, "B.BIG");
  EXPECT_EQ(lines[1].cause, "soubor B.BIG je větší než 1000000 B, které klient přijme");
  EXPECT_EQ(lines[2].file, "C.TXT");
  EXPECT_EQ(lines[3].event, HistoryEvent::kFailed);
  EXPECT_EQ(RegisteredNames(), (std::vector<std::string>{"A.TXT", "C.TXT"}));

  window.ShowHistory();
  const QTableWidget& table = *window.HistoryDialogForTests()->TableForTests();
  ASSERT_EQ(table.rowCount(), 4);  // newest first
  EXPECT_EQ(table.item(2, HistoryDialog::kFile)->text(), "B.BIG");
  EXPECT_TRUE(table.item(2, HistoryDialog::kColumnCount - 1)->text().startsWith("odloženo: "));
}

// The keyboard reaches every row; Enter opens the row's folder, and so does a double click. A
// row without a folder opens nothing.
TEST_F(HistoryTest, EnterOrADoubleClickOpensTheRowsFolder) {
  PutOnDevice("A.TXT", "hello");
  StartWindow();
  DownloadNewWithTheButtons();
  HistoryLine elsewhere{.time = std::chrono::time_point_cast<std::chrono::seconds>(now),
                        .by = HistoryBy::kKavos,
                        .file = "C.TXT",
                        .bytes = 1,
                        .folder = "/jinam/složka"};
  DownloadHistory(dir / "downloaded.txt").Append(elsewhere);
  DownloadHistory(dir / "downloaded.txt")
      .Append({.time = elsewhere.time, .event = HistoryEvent::kRecovered});

  background->TrayForTests().ActionsForTests().history->trigger();  // the menu's entry
  HistoryDialog* dialog = form->HistoryDialogForTests();
  ASSERT_NE(dialog, nullptr);
  dialog->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
  QTableWidget* table = dialog->TableForTests();
  EXPECT_EQ(QApplication::focusWidget(), table);
  EXPECT_EQ(table->currentRow(), 0);

  QTest::keyClick(table, Qt::Key_Return);  // the recovery: no folder
  EXPECT_TRUE(opened.isEmpty());
  QTest::keyClick(table, Qt::Key_Down);
  QTest::keyClick(table, Qt::Key_Return);
  QTest::keyClick(table, Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(table->currentRow(), 2);
  QTest::keyClick(table, Qt::Key_Enter);
  EXPECT_EQ(opened, QStringList({"/jinam/složka", FromPath(downloads())}));
  EXPECT_TRUE(dialog->isVisible());  // Enter belongs to the rows, not to the button

  opened.clear();
  const QRect cell = table->visualRect(table->model()->index(1, HistoryDialog::kFile));
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
  QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
  EXPECT_EQ(opened, QStringList({"/jinam/složka"}));
}

// The history never stops a download: the file is stored and registered as without it, and the
// status line's cause says once that the history could not be written.
TEST_F(HistoryTest, HistoryThatCannotBeWrittenLeavesTheDownloadAndSaysSoOnce) {
  std::filesystem::create_directory(dir / "history.csv");
  PutOnDevice("A.TXT", "hello");
  TForm1& window = StartWindow();
  DownloadNewWithTheButtons();
  EXPECT_EQ(ReadBytes(downloads() / "A.TXT"), "hello");
  EXPECT_EQ(RegisteredNames(), (std::vector<std::string>{"A.TXT"}));
  EXPECT_EQ(window.StatusText(), "Všechny označené soubory staženy OK.");
  const QString cause = window.StatusBar1->Cause();
  EXPECT_TRUE(cause.startsWith("historii stahování nelze zapsat (")) << cause.toStdString();
  EXPECT_TRUE(cause.endsWith("): " + FromPath(dir / "history.csv"))) << cause.toStdString();

  PutOnDevice("B.TXT", "again");
  DownloadNewWithTheButtons();
  EXPECT_EQ(RegisteredNames(), (std::vector<std::string>{"A.TXT", "B.TXT"}));
  EXPECT_EQ(window.StatusBar1->Cause(), "");

  window.ShowHistory();
  EXPECT_EQ(window.HistoryDialogForTests()->TableForTests()->rowCount(), 0);
  EXPECT_TRUE(window.HistoryDialogForTests()->NoteForTests()->text().startsWith(
      "Historii nelze přečíst ("));
}

}  // namespace
}  // namespace kavos::test
