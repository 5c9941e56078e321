// The list shows which entries' files the register holds, beside their marks and never changing
// them: entries registered when the list is read, an entry once its file is stored, and the
// register as another program or a hand left it on disk. A screen reader hears "staženo".
#include <QAccessible>

#include "link/ListEntry.h"
#include "records/DownloadedRegister.h"
#include "support/DeviceScripts.h"
#include "support/FormFixture.h"

namespace kavos::test {
namespace {

class DownloadedEntriesTest : public FormTest {
 protected:
  std::vector<bool> Downloaded() const {
    std::vector<bool> downloaded;
    const FileListModel& list = form->CheckListBox1->Entries();
    for (int i = 0; i < list.Count(); ++i) downloaded.push_back(list.Downloaded(i));
    return downloaded;
  }
  QString Description(int row) const {
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(form->CheckListBox1);
    return list->child(row)->text(QAccessible::Description);
  }
};

TEST_F(DownloadedEntriesTest, RegisteredEntriesShowAsDownloadedAndKeepTheirMarks) {
  WriteBytes(dir / "downloaded.txt", "a.txt\r\nc.txt\r\n");
  TForm1& window = CreateForm();
  window.show();
  AddEntries({"a.txt        12", "b.txt        12", "c.txt1234567890", "A.TXT"});
  Mark({0});
  EXPECT_EQ(Downloaded(), std::vector<bool>({true, false, true, false}));
  EXPECT_EQ(Description(0), "staženo");
  EXPECT_EQ(Description(1), "");
  EXPECT_EQ(Description(2), "staženo");
  EXPECT_EQ(Marks(), std::vector<bool>({true, false, false, false}));
  // The tick stands after the name, before the size.
  const CheckListBox::TextRects rects = window.CheckListBox1->EntryTextRects(0);
  ASSERT_FALSE(rects.downloaded.isEmpty());
  EXPECT_GT(rects.downloaded.left(),
            rects.name.left() + window.CheckListBox1->fontMetrics().horizontalAdvance("a.txt"));
  EXPECT_LT(rects.downloaded.right(), rects.size.left());
  EXPECT_TRUE(window.CheckListBox1->EntryTextRects(1).downloaded.isEmpty());

  ChooseMarking(Marking::kNotDownloaded);  // the marking's rule, as always
  EXPECT_EQ(Marks(), std::vector<bool>({false, true, false, true}));
  EXPECT_EQ(Downloaded(), std::vector<bool>({true, false, true, false}));
  EXPECT_EQ(Entries(), std::vector<std::string>(
                           {"a.txt        12", "b.txt        12", "c.txt1234567890", "A.TXT"}));
}

TEST_F(DownloadedEntriesTest, AnEntryShowsAsDownloadedOnceItsFileIsStored) {
  ScriptedDevice device;
  device.Accept();
  ScriptFile(device, "b.txt", {{Response(1, "abc"), "SS1"}, {Response(9998), ""}});
  device.Start();
  std::filesystem::create_directory(dir / "dl");
  CreateFormFor(device, "Dir=" + (dir / "dl").string() + "/\r\n");
  AddEntries({"a.txt", "b.txt", "b.txt"});
  Mark({1});
  ClickDownload();
  ASSERT_EQ(RegisteredNames(), (std::vector<std::string>{"b.txt"}));
  EXPECT_EQ(Downloaded(), std::vector<bool>({false, true, true}));  // both entries of the name
  EXPECT_EQ(Description(1), "staženo");
  EXPECT_EQ(Marks(), std::vector<bool>({false, true, false}));
}

// Another program (kavos from a timer) added a name and a line was removed by hand: the next
// read of the list shows the register as it stands.
TEST_F(DownloadedEntriesTest, FollowsTheRegisterAsItStandsOnDisk) {
  WriteBytes(dir / "downloaded.txt", "a.txt\r\nb.txt\r\n");
  ScriptedDevice device;
  device.Accept().Expect("NS_ALL");
  for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
    device.Send(Response(9997, MakeListEntry(name, 3))).Expect("NS_NEXT");
  }
  device.Send(Response(9998));
  device.Start();
  TForm1& window = CreateFormFor(device);
  AddEntries({"a.txt", "c.txt"});
  ASSERT_EQ(Downloaded(), std::vector<bool>({true, false}));

  WriteBytes(dir / "downloaded.txt", "b.txt\r\n");
  DownloadedRegister other(dir / "downloaded.txt");
  other.Load();
  other.Add("c.txt");
  ClickRead();
  ASSERT_EQ(window.StatusText(), "Disk KAVOS načten OK, 3 souborů.");
  EXPECT_EQ(Downloaded(), std::vector<bool>({false, true, true}));
  EXPECT_EQ(Marks(), std::vector<bool>({false, false, false}));
}

}  // namespace
}  // namespace kavos::test
