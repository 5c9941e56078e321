// Deleting marked files on the device.
#include <QTimer>

#include "support/FormFixture.h"

namespace kavos::test {
namespace {

using namespace std::chrono_literals;

class DeleteTest : public FormTest {
 protected:
  TForm1& CreateDeleter(ScriptedDevice& device) {
    device.Start();
    return CreateFormFor(device);
  }
  // A device that deletes `name` when asked.
  static void ScriptDeletion(ScriptedDevice& device, const std::string& name) {
    device.Expect("DL_NS").Send(Response(9997)).Expect(name).Send(Response(9998));
  }
  // The read that follows a complete delete: the device lists `entries`.
  static void ScriptRead(ScriptedDevice& device, const std::vector<std::string>& entries) {
    device.Accept().Expect("NS_ALL");
    for (const std::string& entry : entries) device.Send(Response(9997, entry)).Expect("NS_NEXT");
    device.Send(Response(9998));
  }
};

TEST_F(DeleteTest, ConfirmedDeleteRemovesEachMarkedFileAndReadsTheListAnew) {
  ScriptedDevice device;
  device.Accept();
  ScriptDeletion(device, "a.txt");
  ScriptDeletion(device, "c.txt");
  ScriptRead(device, {"b.txt"});
  TForm1& window = CreateDeleter(device);
  AddEntries({"a.txt1234567890", "b.txt", "c.txt  12"});
  Mark({0, 2});
  window.SpeedButton3->click();
  EXPECT_EQ(dialogs.questions, QStringList("Opravdu souhlasíte s vymazáním vybraných (2) souborů?"));
  EXPECT_EQ(device.Received(), "DL_NSa.txtDL_NSc.txt" "NS_ALLNS_NEXT");
  EXPECT_EQ(window.StatusText(), "Disk KAVOS načten OK, 1 souborů.");
  EXPECT_EQ(Entries(), std::vector<std::string>({"b.txt"}));
}

// Abort, its key, Escape and the close box all answer "not OK": nothing is sent.
TEST_F(DeleteTest, DeclinedConfirmationSendsNothing) {
  ScriptedDevice device;
  TForm1& window = CreateDeleter(device);
  AddEntries({"a.txt", "b.txt", "c.txt"});
  Mark({0, 1, 2});
  dialogs.confirm = false;
  window.StatusBar1->SetText("as before");
  window.SpeedButton3->click();
  EXPECT_EQ(dialogs.questions, QStringList("Opravdu souhlasíte s vymazáním vybraných (3) souborů?"));
  EXPECT_EQ(device.Connections(), 0);
  EXPECT_EQ(window.StatusText(), "as before");
  EXPECT_EQ(Marks(), std::vector<bool>(3, true));
}

TEST_F(DeleteTest, NothingMarkedAsksNothingAndSendsNothing) {
  ScriptedDevice device;
  device.Accept();
  TForm1& window = CreateDeleter(device);
  AddEntries({"a.txt"});
  window.StatusBar1->SetText("as before");
  window.SpeedButton3->click();
  EXPECT_TRUE(dialogs.questions.isEmpty());
  EXPECT_EQ(device.Received(), "");
  EXPECT_EQ(device.Connections(), 1);
  EXPECT_EQ(window.StatusText(), "as before");
}

TEST_F(DeleteTest, EmptyListDoesNothing) {
  uint16_t unusedPort = UnusedLoopbackPort();
  WriteSettings(LoopbackSettings(unusedPort));
  TForm1& window = CreateForm();
  window.StatusBar1->SetText("as before");
  window.SpeedButton3->click();
  EXPECT_TRUE(dialogs.questions.isEmpty());
  EXPECT_EQ(window.StatusText(), "as before");
}

// Each way a delete fails: its status text, and whether it switches the timer
// on (only when automatic download is ticked and the timer is off).
TEST_F(DeleteTest, EveryFailureFollowsItsRules) {
  struct Case {
    const char* name;
    std::function<void(ScriptedDevice&)> script;  // after a.txt has been deleted
    std::string wire;
    QString status;
    bool timerOn;
  };
  const Case cases[] = {
      {"refused announcement", [](ScriptedDevice& d) { d.Expect("DL_NS").Send(Response(9999, "Ne")); },
       "DL_NSa.txtDL_NS", "Ne", false},
      {"failed read after announcement", [](ScriptedDevice& d) { d.Expect("DL_NS").Close(); },
       "DL_NSa.txtDL_NS", "Chyba při mazání souboru b.txt", true},
      {"refused name",
       [](ScriptedDevice& d) { d.Expect("DL_NS").Send(Response(9997)).Expect("b.txt").Send(Response(9999, "x")); },
       "DL_NSa.txtDL_NSb.txt", "Chyba při mazání souboru b.txt", true},
      {"failed read after name",
       [](ScriptedDevice& d) { d.Expect("DL_NS").Send(Response(9997)).Expect("b.txt").Send("bad!0000"); },
       "DL_NSa.txtDL_NSb.txt", "Chyba při mazání souboru b.txt", true},
  };
  for (const Case& c : cases) {
    ScriptedDevice device;
    device.Accept();
    ScriptDeletion(device, "a.txt");
    c.script(device);
    TForm1& window = CreateDeleter(device);
    window.CheckBox1->setChecked(true);
    window.Timer1.SetEnabled(false);
    AddEntries({"a.txt", "b.txt", "c.txt"});
    Mark({0, 1, 2});
    window.SpeedButton3->click();
    EXPECT_EQ(device.Received(), c.wire) << c.name;
    EXPECT_EQ(window.StatusText(), c.status) << c.name;
    EXPECT_EQ(window.Timer1.Enabled(), c.timerOn) << c.name;
    EXPECT_EQ(Entries().size(), 3u) << c.name << ": the list is not read anew";
    EXPECT_FALSE(window.IdTCPClient1.Connected()) << c.name;
  }
}

TEST_F(DeleteTest, UnreachableDeviceEndsInConnectionError3) {
  uint16_t unusedPort = UnusedLoopbackPort();
  WriteSettings(LoopbackSettings(unusedPort));
  TForm1& window = CreateForm();
  window.CheckBox1->setChecked(true);
  window.Timer1.SetEnabled(false);
  AddEntries({"a.txt"});
  window.SpeedButton3->click();
  EXPECT_EQ(window.StatusText(), "Connection Error_3");
  EXPECT_FALSE(window.Timer1.Enabled());
}

// Codes other than go-ahead and refusal skip the file; the delete still ends
// as a success and reads the list anew.
TEST_F(DeleteTest, SkippedFilesStillEndInSuccess) {
  ScriptedDevice device;
  device.Accept().Expect("DL_NS").Send(Response(9998)).Expect("DL_NS").Send(Response(17));
  ScriptRead(device, {"a.txt", "b.txt"});
  TForm1& window = CreateDeleter(device);
  AddEntries({"a.txt", "b.txt"});
  Mark({0, 1});
  window.SpeedButton3->click();
  EXPECT_EQ(device.Received(), "DL_NSDL_NS" "NS_ALLNS_NEXTNS_NEXT");
  EXPECT_EQ(Entries().size(), 2u);
}

// While the confirmation is open, an automatic download may read the list anew
// and mark other files: only files marked when the user was asked are deleted.
TEST_F(DeleteTest, DeletesOnlyWhatWasMarkedWhenAsked) {
  ScriptedDevice device;
  device.Accept();
  ScriptDeletion(device, "b.txt");
  ScriptRead(device, {"a.txt", "c.txt"});
  TForm1& window = CreateDeleter(device);
  AddEntries({"a.txt", "b.txt"});
  Mark({1});
  dialogs.whileConfirming = [this] {
    FileListModel& list = form->CheckListBox1->Entries();
    list.Clear();
    for (const char* entry : {"new.txt", "b.txt  99", "a.txt"}) list.Append(entry);
    list.MarkEach([](const std::string&) { return true; });
  };
  window.SpeedButton3->click();
  EXPECT_EQ(device.Received(), "DL_NSb.txt" "NS_ALLNS_NEXTNS_NEXT");
}

// A tick that ends the countdown during the delete's exchange: the automatic
// read fails at its connect and closes the connection; the delete then fails
// at its next send.
TEST_F(DeleteTest, TickDuringTheExchange) {
  ScriptedDevice device;
  device.Accept().Expect("DL_NS").Send(Response(9997));
  TForm1& window = CreateDeleter(device);
  window.CheckBox1->setChecked(true);
  AddEntries({"a.txt"});
  Mark({0});
  window.State.MinutesLeft = 1;
  QTimer::singleShot(0, &window, [&window] { window.Timer1Timer(); });
  window.SpeedButton3->click();
  EXPECT_EQ(device.Received(), "DL_NS");
  EXPECT_EQ(window.StatusText(), "Connection Error_3");
  EXPECT_TRUE(Entries().empty());
  EXPECT_TRUE(window.Timer1.Enabled());
}

}  // namespace
}  // namespace kavos::test
