// The delete button asks the user, hands the engine the files marked when asked (its rules:
// core/test_engine_delete.cpp), shows what it reports and reads the list anew after a delete
// that dealt with files.
#include "support/DeviceScripts.h"
#include "support/FormFixture.h"

namespace kavos::test {
namespace {

class DeleteTest : public FormTest {
 protected:
  TForm1& CreateDeleter(ScriptedDevice& device) {
    device.Start();
    return CreateFormFor(device);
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
  ClickDelete();
  EXPECT_EQ(dialogs.questions,
            QStringList("Opravdu souhlasíte s vymazáním vybraných (2) souborů?"));
  EXPECT_EQ(device.Received(),
            "DL_NSa.txtDL_NSc.txt"
            "NS_ALLNS_NEXT");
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
  ClickDelete();
  EXPECT_EQ(dialogs.questions,
            QStringList("Opravdu souhlasíte s vymazáním vybraných (3) souborů?"));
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
  ClickDelete();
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
  ClickDelete();
  EXPECT_TRUE(dialogs.questions.isEmpty());
  EXPECT_EQ(window.StatusText(), "as before");
}

// A delete whose files were all skipped (its rules: core/test_engine_delete.cpp) has dealt
// with them too: the window reads the list anew and shows it.
TEST_F(DeleteTest, SkippedFilesStillHaveTheListReadAnew) {
  ScriptedDevice device;
  device.Accept().Expect("DL_NS").Send(Response(17)).Expect("DL_NS").Send(Response(9998));
  ScriptRead(device, {"c.txt"});
  TForm1& window = CreateDeleter(device);
  AddEntries({"a.txt", "b.txt"});
  Mark({0, 1});
  ClickDelete();
  EXPECT_TRUE(device.Received().ends_with("NS_ALLNS_NEXT"));
  EXPECT_EQ(window.StatusText(), "Disk KAVOS načten OK, 1 souborů.");
  EXPECT_EQ(Entries(), std::vector<std::string>({"c.txt"}));
}

// While the confirmation is open, an automatic download may read the list anew
// and mark other files: only files marked when the user was asked are deleted.
TEST_F(DeleteTest, DeletesOnlyWhatWasMarkedWhenAsked) {
  ScriptedDevice device;
  device.Accept();
  ScriptDeletion(device, "b.txt");
  ScriptRead(device, {"a.txt", "c.txt"});
  CreateDeleter(device);
  AddEntries({"a.txt", "b.txt"});
  Mark({1});
  dialogs.whileConfirming = [this] {
    FileListModel& list = form->CheckListBox1->Entries();
    list.Clear();
    for (const char* entry : {"new.txt", "b.txt  99", "a.txt"}) list.Append(entry);
    list.MarkEach([](const std::string&) { return true; });
  };
  ClickDelete();
  EXPECT_EQ(device.Received(),
            "DL_NSb.txt"
            "NS_ALLNS_NEXTNS_NEXT");
}

}  // namespace
}  // namespace kavos::test
