// The read button runs the engine's read (its rules: core/test_engine_read.cpp) and the
// window shows what it reports: the status line, the entries, the list's height as the read
// fills it; and the window's own part: the device's address, events during the read.
#include <QComboBox>
#include <QTimer>

#include "support/DeviceScripts.h"
#include "support/FormFixture.h"

namespace kavos::test {
namespace {

std::string ListingWire(int count) {
  std::string wire = "NS_ALL";
  for (int i = 0; i < count; ++i) wire += "NS_NEXT";
  return wire;
}

class ReadDiskTest : public FormTest {};

// A device whose list does not end: the read stops at what no list can need, and the cause
// says so beside the status line.
TEST_F(ReadDiskTest, ListThatDoesNotEndEndsWithItsCause) {
  ScriptedDevice device;
  ScriptLongListing(device, 9'000, 4'000, false);
  device.Start();
  TForm1& window = CreateFormFor(device);

  ClickRead();

  EXPECT_EQ(window.StatusText(), "Chyba při načítání disku KAVOS");
  EXPECT_TRUE(window.StatusBar1->Cause().startsWith("seznam souborů nekončí"))
      << window.StatusBar1->Cause().toStdString();
  EXPECT_LE(window.CheckListBox1->Entries().Count(), 4'000);
  device.Received();
}

// The list grows after the 5th to the 19th entry and shrinks at the end only
// for 6 to 19 entries; the window follows with the status line under the list.
TEST_F(ReadDiskTest, HeightFollowsTheEntryCount) {
  struct Case {
    int entries;
    int heightWhileReading;  // a read that ends without its end keeps this
    int heightAtEnd;
  };
  const Case cases[] = {{0, 105, 105}, {4, 105, 105},  {5, 127, 127},  {6, 149, 127},
                        {7, 171, 149}, {19, 435, 413}, {20, 435, 435}, {21, 435, 435}};
  for (const Case& c : cases) {
    {
      ScriptedDevice device;
      ScriptListing(device, c.entries, Response(9998, "ignored"));
      device.Start();
      TForm1& window = CreateFormFor(device);
      ClickRead();
      EXPECT_EQ(device.Received(), ListingWire(c.entries));
      EXPECT_EQ(window.StatusText(), QString("Disk KAVOS načten OK, %1 souborů.").arg(c.entries));
      EXPECT_EQ(window.CheckListBox1->height(), c.heightAtEnd) << c.entries;
      EXPECT_EQ(window.height(), 73 + c.heightAtEnd + 19) << c.entries;
      EXPECT_EQ(window.StatusBar1->y(), 73 + c.heightAtEnd);
    }
    {
      ScriptedDevice device;
      ScriptListing(device, c.entries, "");
      device.Close();
      device.Start();
      TForm1& window = CreateFormFor(device);
      ClickRead();
      EXPECT_EQ(window.StatusText(), "Chyba při načítání disku KAVOS");
      EXPECT_EQ(window.CheckListBox1->height(), c.heightWhileReading) << c.entries;
    }
  }
}

// The list shows the entries the engine read, unmarked, each decoded from code page 1250.
TEST_F(ReadDiskTest, EntriesShowInTheDevicesCodePage) {
  ScriptedDevice device;
  device.Accept().Expect("NS_ALL").Send(Response(9997, "a.txt")).Expect("NS_NEXT");
  device.Send(Response(9997, "\x8a\x9e.txt")).Expect("NS_NEXT").Send(Response(9998));
  device.Start();
  TForm1& window = CreateFormFor(device);
  ClickRead();
  EXPECT_EQ(Entries(), std::vector<std::string>({"a.txt", "\x8a\x9e.txt"}));
  EXPECT_EQ(Marks(), std::vector<bool>(2, false));
  EXPECT_EQ(window.CheckListBox1->Entries().DisplayText(1), "Šž.txt");
}

// A port that is not a number: the list stays, the error is reported, and the
// timer stays off although automatic download is ticked.
TEST_F(ReadDiskTest, BadPortLeavesTheListAndTheTimerOff) {
  WriteSettings(LoopbackSettings(1));
  TForm1& window = CreateForm();
  AddEntries({"keep.txt"});
  window.CheckBox1->setChecked(true);
  window.StatusBar1->SetText("before");
  window.Edit2->setText("p0rt");
  ClickRead();
  EXPECT_EQ(dialogs.errors, QStringList("'p0rt' is not a valid integer value."));
  EXPECT_EQ(Entries(), std::vector<std::string>({"keep.txt"}));
  EXPECT_EQ(window.StatusText(), "before");
  EXPECT_FALSE(window.Timer1.EnabledForTests());
}

// A marking choice made while the read waits applies to the entries so far.
TEST_F(ReadDiskTest, MarkingDuringAReadAppliesToTheEntriesSoFar) {
  ScriptedDevice device;
  ScriptListing(device, 4, Response(9998));
  device.Start();
  TForm1& window = CreateFormFor(device);
  FileListModel& list = window.CheckListBox1->Entries();
  QObject::connect(&list, &FileListModel::Appended, &window, [&] {
    if (list.Count() == 2) QTimer::singleShot(0, &window, [&] { ChooseMarking(Marking::kAll); });
  });
  ClickRead();
  EXPECT_EQ(Marks(), std::vector<bool>({true, true, false, false}));
}

}  // namespace
}  // namespace kavos::test
