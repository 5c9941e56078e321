// Marking list entries with the marking box.
#include <QLineEdit>
#include <QTest>

#include "support/FormFixture.h"

namespace kavos::test {
namespace {

class MarkingTest : public FormTest {
 protected:
  void SetUp() override {
    WriteSettings(LoopbackSettings(1));
    // Registered: exact names only; "B.txt" differs from "b.txt" by case.
    WriteBytes(dir / "downloaded.txt", "a.txt\r\nB.txt\r\nc.csv \r\n");
    CreateForm();
  }
};

TEST_F(MarkingTest, NotDownloadedMarksExactlyTheEntriesOutsideTheRegister) {
  AddEntries({"a.txt", "b.txt", "a.txt   1234", "c.csv", "a.txt", "d.bin"});
  Mark({0, 2});  // earlier marks do not count
  ChooseMarking(Marking::kNotDownloaded);
  EXPECT_EQ(Marks(), std::vector<bool>({false, true, false, true, false, true}));
  EXPECT_EQ(form->ComboBox1->currentText(), "Nestažené");
  std::vector<bool> afterHand = Marks();
  form->CheckListBox1->Entries().SetMarked(0, true);  // marks by hand keep working
  afterHand[0] = true;
  EXPECT_EQ(Marks(), afterHand);
}

TEST_F(MarkingTest, AllAndNone) {
  AddEntries({"a.txt", "b.txt", "c.txt"});
  Mark({1});
  ChooseMarking(Marking::kAll);
  EXPECT_EQ(Marks(), std::vector<bool>(3, true));
  ChooseMarking(Marking::kNone);
  EXPECT_EQ(Marks(), std::vector<bool>(3, false));
}

TEST_F(MarkingTest, EmptyListDoesNothing) {
  for (Marking choice : {Marking::kAll, Marking::kNone, Marking::kNotDownloaded}) {
    ChooseMarking(choice);
    EXPECT_TRUE(Entries().empty());
  }
}

// The register is taken as it stands on disk when the choice is made.
TEST_F(MarkingTest, EmptyRegisterMarksEverything) {
  WriteBytes(dir / "downloaded.txt", "");
  AddEntries({"a.txt", "B.txt"});
  ChooseMarking(Marking::kNotDownloaded);
  EXPECT_EQ(Marks(), std::vector<bool>(2, true));
}

// Typed text that begins an item is completed to it and acts; other text does nothing.
TEST_F(MarkingTest, TypedTextSelectsTheItemItBegins) {
  AddEntries({"a.txt", "b.txt"});
  form->show();
  QLineEdit* typed = form->ComboBox1->lineEdit();
  typed->setFocus();
  typed->selectAll();
  QTest::keyClicks(typed, "V");
  EXPECT_EQ(form->ComboBox1->currentText(), "Všechny");
  EXPECT_EQ(Marks(), std::vector<bool>(2, true));
  typed->selectAll();
  QTest::keyClicks(typed, "q");
  EXPECT_EQ(Marks(), std::vector<bool>(2, true));
}

}  // namespace
}  // namespace kavos::test

namespace kavos::test {
namespace {

// Marks by hand: a click on an entry's check box or the space bar on the
// selected entry turns its mark over; a click elsewhere only selects.
TEST_F(MarkingTest, MarksByHand) {
  AddEntries({"a.txt", "b.txt", "c.txt"});
  form->show();
  CheckListBox* list = form->CheckListBox1;
  QWidget* rows = list->viewport();
  QTest::mouseClick(rows, Qt::LeftButton, {}, list->CheckBoxRect(1).center());
  EXPECT_EQ(Marks(), std::vector<bool>({false, true, false}));
  QTest::mouseClick(rows, Qt::LeftButton, {}, QPoint(200, list->CheckBoxRect(2).center().y()));
  EXPECT_EQ(list->CurrentRow(), 2);
  EXPECT_EQ(Marks(), std::vector<bool>({false, true, false}));
  QTest::keyClick(list, Qt::Key_Space);
  QTest::keyClick(list, Qt::Key_Up);
  QTest::keyClick(list, Qt::Key_Space);
  EXPECT_EQ(Marks(), std::vector<bool>({false, false, true}));
}

}  // namespace
}  // namespace kavos::test
