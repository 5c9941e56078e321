// Reading the device disk into the file list.
#include <QComboBox>
#include <QTimer>

#include "support/FormFixture.h"

namespace kavos::test {
namespace {

using namespace std::chrono_literals;

std::string Entry(int i) { return "f" + std::to_string(i) + ".txt"; }

// A device that lists `count` entries, then ends with `ending`.
void ScriptListing(ScriptedDevice& device, int count, const std::string& ending) {
  device.Accept().Expect("NS_ALL");
  for (int i = 0; i < count; ++i) device.Send(Response(9997, Entry(i))).Expect("NS_NEXT");
  device.Send(ending);
}

std::string ListingWire(int count) {
  std::string wire = "NS_ALL";
  for (int i = 0; i < count; ++i) wire += "NS_NEXT";
  return wire;
}

class ReadDiskTest : public FormTest {};

// The list grows after the 5th to the 19th entry and shrinks at the end only
// for 6 to 19 entries; the window follows with the status line under the list.
TEST_F(ReadDiskTest, HeightFollowsTheEntryCount) {
  struct Case {
    int entries;
    int heightWhileReading;  // a read that ends without its end keeps this
    int heightAtEnd;
  };
  const Case cases[] = {{0, 105, 105}, {4, 105, 105}, {5, 127, 127}, {6, 149, 127},
                        {7, 171, 149}, {19, 435, 413}, {20, 435, 435}, {21, 435, 435}};
  for (const Case& c : cases) {
    {
      ScriptedDevice device;
      ScriptListing(device, c.entries, Response(9998, "ignored"));
      device.Start();
      TForm1& window = CreateFormFor(device);
      window.SpeedButton1->click();
      EXPECT_EQ(device.Received(), ListingWire(c.entries));
      EXPECT_EQ(window.StatusText(),
                QString("Disk KAVOS načten OK, %1 souborů.").arg(c.entries));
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
      window.SpeedButton1->click();
      EXPECT_EQ(window.StatusText(), "Chyba při načítání disku KAVOS");
      EXPECT_EQ(window.CheckListBox1->height(), c.heightWhileReading) << c.entries;
    }
  }
}

TEST_F(ReadDiskTest, EntriesKeepTheDevicesOrderAndBytes) {
  ScriptedDevice device;
  device.Accept().Expect("NS_ALL");
  for (const std::string& payload :
       {std::string("b.txt"), std::string("a.txt"), std::string("b.txt"), std::string(),
        std::string("z.bin\0tail", 10), std::string("\x8a\x9e.txt")}) {
    device.Send(Response(9997, payload)).Expect("NS_NEXT");
  }
  device.Send(Response(9998));
  device.Start();
  TForm1& window = CreateFormFor(device);
  Mark({});
  window.SpeedButton1->click();
  EXPECT_EQ(Entries(), std::vector<std::string>({"b.txt", "a.txt", "b.txt", "", "z.bin",
                                                 "\x8a\x9e.txt"}));
  EXPECT_EQ(Marks(), std::vector<bool>(6, false));
  EXPECT_EQ(window.CheckListBox1->Entries().DisplayText(5), "Šž.txt");
}

// Each ending of a read: its status, whether it marks the not-downloaded
// entries and switches the timer on again when automatic download is ticked.
TEST_F(ReadDiskTest, EveryEndingFollowsItsRules) {
  struct Case {
    const char* name;
    std::string ending;  // what the device sends after two entries
    bool closeAfter;
    QString status;
    bool marks;
  };
  const Case cases[] = {
      {"end", Response(9998), false, "Disk KAVOS načten OK, 2 souborů.", true},
      {"error", Response(9999, "Disk nepripraven"), false, "Disk nepripraven", true},
      {"other code", Response(1234, "x"), false, "Načítání disku KAVOS...", true},
      {"failed receive", "", true, "Chyba při načítání disku KAVOS", false},
  };
  for (const Case& c : cases) {
    for (bool ticked : {false, true}) {
      ScriptedDevice device;
      ScriptListing(device, 2, c.ending);
      if (c.closeAfter) device.Close();
      device.Start();
      WriteBytes(dir / "downloaded.txt", Entry(0) + "\r\n");
      TForm1& window = CreateFormFor(device);
      window.CheckBox1->setChecked(ticked);
      int periods = window.Timer1.PeriodStarts();
      window.SpeedButton1->click();
      EXPECT_EQ(window.StatusText(), c.status) << c.name;
      EXPECT_EQ(Entries(), std::vector<std::string>({Entry(0), Entry(1)})) << c.name;
      EXPECT_EQ(Marks(), std::vector<bool>({false, ticked && c.marks})) << c.name << ticked;
      EXPECT_EQ(window.Timer1.Enabled(), ticked) << c.name;
      if (ticked) {
        EXPECT_EQ(window.Timer1.PeriodStarts(), periods + 1) << "a fresh period";
      }
      EXPECT_FALSE(window.IdTCPClient1.Connected());
    }
  }
}

TEST_F(ReadDiskTest, UnreachableDeviceEndsInConnectionError1) {
  uint16_t unusedPort = UnusedLoopbackPort();
  WriteSettings(LoopbackSettings(unusedPort));
  TForm1& window = CreateForm();
  AddEntries({"old.txt"});
  window.CheckBox1->setChecked(true);
  window.SpeedButton1->click();
  EXPECT_EQ(window.StatusText(), "Connection Error_1");
  EXPECT_TRUE(Entries().empty());
  EXPECT_TRUE(window.Timer1.Enabled());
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
  window.SpeedButton1->click();
  EXPECT_EQ(dialogs.errors, QStringList("'p0rt' is not a valid integer value."));
  EXPECT_EQ(Entries(), std::vector<std::string>({"keep.txt"}));
  EXPECT_EQ(window.StatusText(), "before");
  EXPECT_FALSE(window.Timer1.Enabled());
}

// A read started from inside a running one empties the list and fails at its
// connect; the outer read then fails at its next send with an emptied list.
TEST_F(ReadDiskTest, ReadStartedInsideARead) {
  ScriptedDevice device;
  device.Accept().Expect("NS_ALL").Send(Response(9997, "a.txt") + Response(9997, "b.txt"));
  device.Start();
  TForm1& window = CreateFormFor(device);
  AddEntries({"old.txt"});
  QTimer::singleShot(0, &window, [&window] { window.SpeedButton1->click(); });
  window.SpeedButton1->click();
  EXPECT_EQ(window.StatusText(), "Connection Error_1");
  EXPECT_EQ(Entries(), std::vector<std::string>({"a.txt"}));
  EXPECT_EQ(device.Received(), "NS_ALL");
  EXPECT_FALSE(window.IdTCPClient1.Connected());
}

// A marking choice made while the read waits applies to the entries so far.
TEST_F(ReadDiskTest, MarkingDuringAReadAppliesToTheEntriesSoFar) {
  ScriptedDevice device;
  ScriptListing(device, 4, Response(9998));
  device.Start();
  TForm1& window = CreateFormFor(device);
  FileListModel& list = window.CheckListBox1->Entries();
  QObject::connect(&list, &FileListModel::Appended, &window, [&] {
    if (list.Count() == 2) QTimer::singleShot(0, &window, [&] { window.ComboBox1->setCurrentIndex(0); });
  });
  window.SpeedButton1->click();
  EXPECT_EQ(Marks(), std::vector<bool>({true, true, false, false}));
}

}  // namespace
}  // namespace kavos::test
