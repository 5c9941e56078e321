// What a screen reader finds in the window, read through Qt's accessibility
// interfaces in this process: names, roles, the file list's entries with their
// marks, the announcements of changes, and the folder dialog's controls.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QLineEdit>
#include <QTreeView>

#include "support/FormFixture.h"
#include "ui/Accessibility.h"
#include "ui/DirectoryChooser.h"
#include "ui/PathLabel.h"

namespace kavos::test {
namespace {

// A copy of what the tests compare in a QAccessibleEvent, since Record gets the event only by
// reference. The object pointer serves for comparison with a known control and is not
// dereferenced.
struct Announcement {
  QAccessible::Event type;
  QObject* object;
  int child;
  // Says that the check mark turned, not which way; false for any event other than StateChanged.
  bool checkedChanged;
};

// A function-local static, so that the plain function Record can reach it without a fixture. It
// outlives each test, which is why SetUp empties it.
std::vector<Announcement>& Announcements() {
  static std::vector<Announcement> announcements;
  return announcements;
}

void Record(QAccessibleEvent& event) {
  bool checked = false;
  if (event.type() == QAccessible::StateChanged) {
    // The downcast holds only for StateChanged, hence the type check before it. changedStates()
    // has a bit set for each state that differs, so clearing a mark sets `checked` here just as
    // setting one does.
    checked = static_cast<QAccessibleStateChangeEvent&>(event).changedStates().checked;
  }
  Announcements().push_back({event.type(), event.object(), event.child(), checked});
}

// Listens as a screen reader would, for the length of a test.
class AccessibilityTest : public FormTest {
 protected:
  // Runs before the test's body, so whatever CreateForm announces is recorded too. Tests that
  // count events of one step clear the list just before it.
  void SetUp() override {
    SetAnnouncementListenerForTests(&Record);
    Announcements().clear();
  }
  void TearDown() override { SetAnnouncementListenerForTests({}); }
  // Uses EXPECT because the ASSERT macros need a function returning void; on failure the null
  // pointer still reaches the caller. The object itself must not be null: the failure message
  // reads its class name.
  static QAccessibleInterface* Of(QObject* object) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(object);
    EXPECT_NE(accessible, nullptr) << object->metaObject()->className();
    return accessible;
  }
  // Counts exact matches of all three values and leaves checkedChanged aside. For the file list,
  // `child` is the row from 0, or -1 for the list as a whole.
  static int Count(QAccessible::Event type, QObject* object, int child) {
    return static_cast<int>(
        std::count_if(Announcements().begin(), Announcements().end(), [&](const Announcement& a) {
          return a.type == type && a.object == object && a.child == child;
        }));
  }
};

TEST_F(AccessibilityTest, EveryControlHasItsNameAndRole) {
  TForm1& window = CreateForm();
  struct Expected {
    QWidget* control;
    QAccessible::Role role;
    const char* name;
    const char* description;  // a part of it; empty when none is expected
  };
  const Expected table[] = {
      {window.SpeedButton1, QAccessible::Button, "Načíst disk KAVOS", "F5"},
      {window.SpeedButton2, QAccessible::Button, "Stáhnout označené soubory", "Ctrl+S"},
      {window.SpeedButton3, QAccessible::Button, "Vymazat označené soubory", "F8"},
      {window.SpeedButton4, QAccessible::Button, "Test spojení s KAVOS", "Ctrl+T"},
      {window.SpeedButton5, QAccessible::Button, "Adresář pro ukládání stažených souborů",
       "Ctrl+O"},
      {window.Edit1, QAccessible::EditableText, "IP:", ""},
      {window.Edit2, QAccessible::EditableText, "Port:", ""},
      {window.Edit3, QAccessible::EditableText, "Interval kontroly:", "minut"},
      {window.ComboBox1, QAccessible::ComboBox, "Označení", ""},
      {window.CheckBox1, QAccessible::CheckBox, "Automatické stahování", ""},
      {window.CheckListBox1, QAccessible::List, "Soubory na disku KAVOS", ""},
      {window.Image1, QAccessible::Whitespace, "", ""},
  };
  for (const Expected& expected : table) {
    QAccessibleInterface* accessible = Of(expected.control);
    ASSERT_NE(accessible, nullptr);
    const std::string name = expected.name;
    EXPECT_EQ(accessible->role(), expected.role) << name;
    EXPECT_EQ(accessible->text(QAccessible::Name).toStdString(), name);
    // Every text contains the empty string, so a row of the table with "" passes whatever the
    // description is.
    EXPECT_TRUE(accessible->text(QAccessible::Description)
                    .contains(QString::fromUtf8(expected.description)))
        << name << ": " << accessible->text(QAccessible::Description).toStdString();
  }
  // The hints stay as they were; the buttons still take no focus.
  EXPECT_EQ(window.SpeedButton1->toolTip(), "Načíst disk KAVOS");
  EXPECT_EQ(window.SpeedButton1->focusPolicy(), Qt::NoFocus);
}

TEST_F(AccessibilityTest, ListShowsEachEntryWithItsMarkAndToggles) {
  TForm1& window = CreateForm();
  // Entries are given as the device's bytes: 0x9A is "š" in code page 1250, so the second one must
  // read "šipka.csv" below.
  AddEntries({"alpha.txt       120",
              "\x9a"
              "ipka.csv        7",
              "gamma.dat"});
  Mark({1});
  QAccessibleInterface* list = Of(window.CheckListBox1);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->childCount(), 3);
  const char* texts[] = {"alpha.txt       120", "šipka.csv        7", "gamma.dat"};
  for (int row = 0; row < 3; ++row) {
    QAccessibleInterface* entry = list->child(row);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->role(), QAccessible::ListItem);
    EXPECT_EQ(entry->text(QAccessible::Name).toStdString(), texts[row]);
    EXPECT_TRUE(entry->state().checkable);
    EXPECT_EQ(entry->state().checked, row == 1) << row;
    // The way back up must agree with the way down: a reader that holds only an entry finds its
    // list and its row from it.
    EXPECT_EQ(entry->parent(), list);
    EXPECT_EQ(list->indexOfChild(entry), row);
    EXPECT_EQ(list->child(row), entry) << "the same entry is the same object";
  }

  // Toggling through the screen reader turns the mark over, as the space bar does.
  QAccessibleActionInterface* actions = list->child(0)->actionInterface();
  ASSERT_NE(actions, nullptr);
  ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::toggleAction()));
  actions->doAction(QAccessibleActionInterface::toggleAction());
  // Before the action the marks were false, true, false; only row 0 turns over, and the mark on
  // row 1 stays.
  EXPECT_EQ(Marks(), (std::vector<bool>{true, true, false}));
  EXPECT_TRUE(list->child(0)->state().checked);
}

TEST_F(AccessibilityTest, ListAnnouncesNewEntriesChangedMarksAndEmptying) {
  TForm1& window = CreateForm();
  QObject* list = window.CheckListBox1;
  AddEntries({"a.txt", "b.txt", "c.txt"});
  for (int row = 0; row < 3; ++row) EXPECT_EQ(Count(QAccessible::ObjectCreated, list, row), 1);

  Announcements().clear();
  window.CheckListBox1->Entries().SetMarked(2, true);
  // An assertion rather than an expectation: with one match the list is not empty, so back() on
  // the next line is valid.
  ASSERT_EQ(Count(QAccessible::StateChanged, list, 2), 1);
  EXPECT_TRUE(Announcements().back().checkedChanged);
  window.CheckListBox1->Entries().SetMarked(2, true);  // no change, nothing to say
  // The list was not cleared in between, so a count still at 1 shows that the second call added
  // nothing.
  EXPECT_EQ(Count(QAccessible::StateChanged, list, 2), 1);

  Announcements().clear();
  // Row 2 has carried its mark since the step above, so rows 0 and 1 are the ones that change.
  ChooseMarking(Marking::kAll);  // "Všechny" marks the other two
  EXPECT_EQ(Count(QAccessible::StateChanged, list, 0), 1);
  EXPECT_EQ(Count(QAccessible::StateChanged, list, 1), 1);

  // Emptying is announced once for the whole list, with child -1, and not row by row.
  window.CheckListBox1->Entries().Clear();
  EXPECT_EQ(Count(QAccessible::TableModelChanged, list, -1), 1);
  EXPECT_EQ(Of(list)->childCount(), 0);
}

// An entry whose file comes to be downloaded says so: its description changes to "staženo".
// The cause's part beside the status text reads the whole cause.
TEST_F(AccessibilityTest, DownloadedEntriesAndTheCauseAreSaid) {
  TForm1& window = CreateForm();
  CheckListBox* list = window.CheckListBox1;
  AddEntries({"a.txt", "b.txt"});
  Announcements().clear();
  // The name goes into the record first; RecheckDownloaded then finds it for row 1. "a.txt" is not
  // in the record, so row 0 must stay quiet.
  window.State.Downloaded.Add("b.txt");
  list->Entries().RecheckDownloaded();
  EXPECT_EQ(Count(QAccessible::DescriptionChanged, list, 1), 1);
  EXPECT_EQ(Count(QAccessible::DescriptionChanged, list, 0), 0);
  EXPECT_EQ(Of(list)->child(1)->text(QAccessible::Description), "staženo");
  // A downloaded entry can still be marked.
  EXPECT_TRUE(Of(list)->child(1)->state().checkable);

  window.StatusBar1->SetText("Connection Error_1");
  window.StatusBar1->SetCause("spojení odmítnuto, 127.0.0.1:1");
  // The accessor gives a const label, while Qt's query takes a pointer to a non-const QObject.
  QAccessibleInterface* cause = Of(const_cast<PathLabel*>(&window.StatusBar1->CausePartForTests()));
  EXPECT_EQ(cause->role(), QAccessible::StaticText);
  EXPECT_EQ(cause->text(QAccessible::Name), "spojení odmítnuto, 127.0.0.1:1");
  EXPECT_EQ(cause->text(QAccessible::Description), "příčina chyby");
}

TEST_F(AccessibilityTest, FolderDialogNamesItsTreeAndField) {
  // The dialog is neither shown nor run: its controls must exist, with their names, once it is
  // constructed.
  DirectoryChooser chooser(QString::fromStdString(dir.path().string()));
  auto* tree = chooser.findChild<QTreeView*>();
  auto* field = chooser.findChild<QLineEdit*>();
  // findChild looks by type alone and gives null when there is no such control; both pointers are
  // checked before Of uses them.
  ASSERT_NE(tree, nullptr);
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(Of(tree)->text(QAccessible::Name), "Directories");
  EXPECT_EQ(Of(field)->text(QAccessible::Name), "Directory name:");
}

}  // namespace
}  // namespace kavos::test
