// The main window: creation, close, the connection test, the device's address
// and the choice of the download directory.
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QScreen>
#include <QToolButton>

#include "common/Errors.h"
#include "records/Settings.h"
#include "support/FormFixture.h"
#include "ui/Fonts.h"

namespace kavos::test {
namespace {

using namespace std::chrono_literals;

TEST_F(FormTest, FirstStartShowsDefaultsAndCreatesAnEmptyRegister) {
  TForm1& window = CreateForm();
  EXPECT_EQ(window.windowTitle(), "Client_WiFi_KAVOS 1.0.");
  EXPECT_EQ(window.size(), QSize(592, 197));
  EXPECT_EQ(window.Edit1->text(), "192.168.8.222");
  EXPECT_EQ(window.Edit2->text(), "8080");
  EXPECT_EQ(window.Edit3->text(), "60");
  EXPECT_EQ(window.Label1->text(), "Adresář zatím nevybrán");
  EXPECT_EQ(window.ComboBox1->currentText(), "Označení");
  EXPECT_FALSE(window.CheckBox1->isChecked());
  EXPECT_FALSE(window.Timer1.EnabledForTests());
  EXPECT_EQ(window.IdTCPClient1.Port, 8080);
  EXPECT_TRUE(std::filesystem::exists(dir / "downloaded.txt"));
  EXPECT_TRUE(RegisteredNames().empty());
  EXPECT_FALSE(std::filesystem::exists(dir / "inici.ini"));
  EXPECT_TRUE(dialogs.errors.isEmpty());
}

// The three bands fill the window's height without a gap: 73 for Panel1, 105 for the list and 19
// for the status bar make 197, so a change to one height has to be balanced in another.
TEST_F(FormTest, ControlsStandWhereTheWindowPlacesThem) {
  TForm1& window = CreateForm();
  EXPECT_EQ(window.Panel1->geometry(), QRect(0, 0, 592, 73));
  EXPECT_EQ(window.CheckListBox1->geometry(), QRect(0, 73, 592, 105));
  EXPECT_EQ(window.StatusBar1->geometry(), QRect(0, 178, 592, 19));
  EXPECT_EQ(window.SpeedButton1->geometry(), QRect(2, 2, 23, 22));
  EXPECT_EQ(window.SpeedButton4->geometry(), QRect(82, 2, 23, 22));
  EXPECT_EQ(window.SpeedButton5->geometry(), QRect(108, 52, 16, 16));
  EXPECT_EQ(window.Edit1->geometry(), QRect(416, 4, 90, 21));
  EXPECT_EQ(window.Panel2->geometry(), QRect(112, 2, 160, 25));
  EXPECT_EQ(window.Image1->geometry(), QRect(280, 2, 110, 50));
  EXPECT_EQ(window.SpeedButton2->toolTip(), "Stáhnout označené soubory");
  EXPECT_EQ(window.SpeedButton5->toolTip(), "Adresář pro ukládání stažených souborů");
  EXPECT_EQ(window.Label2->text(), "packet:0");
  EXPECT_TRUE(window.Label5->isHidden());
}

// The controls take the window's faces while the desktop's default font stays the default, for
// the dialogs made later.
TEST_F(FormTest, ControlsTakeTheWindowsFacesAndTheDesktopKeepsItsDefault) {
  // Taken before the window exists, so the comparison below catches a creation step that replaces
  // the application's font.
  const QFont desktop = QApplication::font();
  TForm1& window = CreateForm();
  EXPECT_EQ(QApplication::font(), desktop);
  // A new widget without a parent takes its font from the application, as a dialog made later
  // does.
  EXPECT_EQ(QWidget().font(), desktop);
  const struct {
    const char* what;
    const QWidget* control;
    QFont face;
  } faces[] = {{"the folder's caption", window.Label4, WindowFont(11)},
               {"the address's caption", window.Label6, WindowFont(13)},
               {"the address", window.Edit1, NarrowFont(11)},
               {"the interval", window.Edit3, NarrowFont(11)},
               {"the marking box", window.ComboBox1, NarrowFont(11)},
               {"the list", window.CheckListBox1, WindowFont(16)}};
  for (const auto& expected : faces) {
    // The expectations are the same two lines for each control, so the trace is what names the
    // failing one.
    SCOPED_TRACE(expected.what);
    EXPECT_EQ(expected.control->font().families(), expected.face.families());
    EXPECT_EQ(expected.control->font().pixelSize(), expected.face.pixelSize());
  }
}

TEST_F(FormTest, OpensInTheMiddleOfItsScreen) {
  TForm1& window = CreateForm();
  window.show();
  ASSERT_NE(window.screen(), nullptr);
  const QPoint middle = window.screen()->availableGeometry().center();
  // The centres are whole pixels, so a distance of 2 leaves room for one pixel of rounding on each
  // axis.
  EXPECT_LE((window.frameGeometry().center() - middle).manhattanLength(), 2);
}

// Values typed by the user are bounded; values from the settings file are not.
TEST_F(FormTest, LongSettingsValuesGoIntoTheFieldsWhole) {
  WriteSettings("[KAVOS]\r\nip=127.0.0.1\r\nport=00000008080\r\nasm=0005\r\n");
  TForm1& window = CreateForm();
  EXPECT_EQ(window.Edit2->text(), "00000008080");
  // The field keeps the text as stored while the port is its numeric value, so the leading zeros
  // are gone here.
  EXPECT_EQ(window.IdTCPClient1.Port, 8080);
  EXPECT_EQ(window.Edit3->text(), "0005");
  EXPECT_EQ(window.State.MinutesLeft, 5);  // a value other than "60" runs Edit3Change
}

TEST_F(FormTest, SettingsAreReadAsStored) {
  WriteSettings(
      "; kept\r\n[KAVOS]\r\nip=127.0.0.1\r\nport=4321\r\nasm=7\r\nDir=/data/kavos/\r\nas=on\r\n");
  TForm1& window = CreateForm();
  EXPECT_EQ(window.IdTCPClient1.Host, "127.0.0.1");
  EXPECT_EQ(window.IdTCPClient1.Port, 4321);
  EXPECT_EQ(window.State.DownloadDir, "/data/kavos/");
  EXPECT_EQ(window.Label1->text(), "/data/kavos/");
  EXPECT_TRUE(window.CheckBox1->isChecked());
  // With the switch on, Panel2 is 47 pixels high instead of the 25 of a first start, the interval
  // field is visible and the timer runs with the 7 minutes from asm.
  EXPECT_EQ(window.Panel2->height(), 47);
  EXPECT_FALSE(window.Edit3->isHidden());
  EXPECT_TRUE(window.Timer1.EnabledForTests());
  EXPECT_EQ(window.State.MinutesLeft, 7);
}

TEST_F(FormTest, AutomaticDownloadIsOnOnlyForExactlyOn) {
  for (const char* value : {"ON", "On", "1", "yes", "on "}) {
    WriteSettings(std::string("[KAVOS]\r\nip=127.0.0.1\r\nas=") + value + "x\r\n");
    EXPECT_FALSE(CreateForm().CheckBox1->isChecked()) << value;
  }
}

// A failing creation step is reported, and the later steps still run.
TEST_F(FormTest, BadPortIsReportedAndTheRegisterStillLoads) {
  WriteSettings("[KAVOS]\r\nip=127.0.0.1\r\nport=80a\r\nasm=x\r\n");
  WriteBytes(dir / "downloaded.txt", "a.txt\r\n");
  TForm1& window = CreateForm();
  // The list compares in order: the interval's x is rejected before the port's 80a, so swapping
  // these two creation steps breaks the test.
  EXPECT_EQ(dialogs.errors, QStringList({"'x' is not a valid integer value.",
                                         "'80a' is not a valid integer value."}));
  EXPECT_EQ(window.IdTCPClient1.Host, "127.0.0.1");
  // The host is applied although the port beside it was rejected; the port is left at 0 because no
  // valid number reached it.
  EXPECT_EQ(window.IdTCPClient1.Port, 0);
  EXPECT_TRUE(window.State.Downloaded.IsDownloaded("a.txt"));
}

TEST_F(FormTest, UnreadableRegisterIsReportedAndNeverReplaced) {
  WriteSettings(LoopbackSettings(1));
  // A directory under the register's name cannot be read as a file, which makes the load fail
  // without depending on the access rights of the user running the test.
  std::filesystem::create_directory(dir / "downloaded.txt");
  TForm1& window = CreateForm();
  ASSERT_EQ(dialogs.errors.size(), 1);
  // After a failed load, Add has to throw instead of starting a new register, because that would
  // replace the one whose names could not be read.
  EXPECT_THROW(window.State.Downloaded.Add("b.txt"), InOutError);
  EXPECT_TRUE(std::filesystem::is_directory(dir / "downloaded.txt"));
}

TEST_F(FormTest, CloseWritesIntervalAndSwitch) {
  WriteSettings("[KAVOS]\r\nip=127.0.0.1\r\nport=1\r\n[Other]\r\nx=1\r\n");
  TForm1& window = CreateForm();
  window.Edit3->setText("15");
  window.CheckBox1->setChecked(true);
  EXPECT_TRUE(window.close());
  // The keys that were missing go to the end of [KAVOS], ahead of [Other], while the lines already
  // there keep their order and text.
  EXPECT_EQ(Settings(),
            "[KAVOS]\r\nip=127.0.0.1\r\nport=1\r\nasm=15\r\nas=on\r\n[Other]\r\nx=1\r\n");
}

// Closing writes just the interval and the switch, so a file created this way has no ip or port
// line, and the next start has to fall back to the defaults for them.
TEST_F(FormTest, CloseWithoutSettingsCreatesTheSection) {
  TForm1& window = CreateForm();
  EXPECT_TRUE(window.close());
  EXPECT_EQ(Settings(), "[KAVOS]\r\nasm=60\r\nas=off\r\n");
}

TEST_F(FormTest, FailingCloseKeepsTheWindowOpen) {
  WriteSettings(LoopbackSettings(1));
  TForm1& window = CreateForm();
  // The window is shown first because isVisible, checked after the refused close, would be false
  // for a window that never appeared.
  window.show();
  // The file has to go first, since a directory cannot be created under a name that a file still
  // holds.
  std::filesystem::remove(dir / "inici.ini");
  std::filesystem::create_directory(dir / "inici.ini");  // a directory where the file must go
  EXPECT_FALSE(window.close());
  EXPECT_TRUE(window.isVisible());
  ASSERT_EQ(dialogs.errors.size(), 1);
  EXPECT_TRUE(dialogs.errors[0].startsWith("Unable to write to "))
      << dialogs.errors[0].toStdString();
}

// The last character decides. The l of "Disk full" and the slash of "path/" sort after the full
// stop and get one added; the hyphen of "odd-" sorts just before it and gets none, and an empty
// text stays empty.
TEST(ErrorReport, AddsAFullStopAfterCharactersThatSortAfterIt) {
  EXPECT_EQ(ErrorReportText("Disk full"), "Disk full.");
  EXPECT_EQ(ErrorReportText("Already."), "Already.");
  EXPECT_EQ(ErrorReportText("odd-"), "odd-");
  EXPECT_EQ(ErrorReportText("path/"), "path/.");
  EXPECT_EQ(ErrorReportText(""), "");
}

// Adds nothing to the fixture; the separate name puts the connection tests in a suite of their own
// that can be run by a filter.
class ConnectionTest : public FormTest {};

TEST_F(ConnectionTest, ShowsTheDevicesText) {
  ScriptedDevice device;
  device.Accept().Expect("TEST").Send(Response(9999, "KAVOS \x9a\xe8")).Close();
  device.Start();
  TForm1& window = CreateFormFor(device);
  ClickTest();
  EXPECT_EQ(device.Received(), "TEST");
  EXPECT_EQ(window.StatusText(), "KAVOS šč");  // code page 1250 on the screen
  // The connection lasts for one exchange only, so the client must be disconnected again after a
  // successful answer too.
  EXPECT_FALSE(window.IdTCPClient1.Connected());
}

TEST_F(ConnectionTest, EmptyAnswerEmptiesTheStatusLine) {
  ScriptedDevice device;
  device.Accept().Expect("TEST").Send(Response(9998)).Close();
  device.Start();
  TForm1& window = CreateFormFor(device);
  // The earlier text gives the check its meaning: a status line that was never written to would
  // still show x.
  window.StatusBar1->SetText("x");
  ClickTest();
  EXPECT_EQ(window.StatusText(), "");
}

// The number tells how far the test got. Error_5 means the device was reached but gave no usable
// answer, Error_4 that no connection came about. Neither kind goes to the error report, which must
// still be empty at the end.
TEST_F(ConnectionTest, FailuresShowTheirNumberedMessages) {
  {
    // Each case has its own block, so its device or listener is destroyed before the next case
    // begins.
    ScriptedDevice silent;
    silent.Accept().Expect("TEST");  // and then nothing
    silent.Start();
    CreateFormFor(silent);
    ClickTest();
    EXPECT_EQ(form->StatusText(), "Connection Error_5");
  }
  {
    ScriptedDevice malformed;
    malformed.Accept().Expect("TEST").Send("ab  9997").Close();
    malformed.Start();
    CreateFormFor(malformed);
    ClickTest();
    EXPECT_EQ(form->StatusText(), "Connection Error_5");
  }
  {
    uint16_t unusedPort = UnusedLoopbackPort();
    WriteSettings(LoopbackSettings(unusedPort));
    CreateForm();
    ClickTest();
    EXPECT_EQ(form->StatusText(), "Connection Error_4");
  }
  {
    // In real time: a connect to a full queue is the system's to leave hanging.
    FullBacklogListener full;
    WriteSettings(LoopbackSettings(full.Port()));
    // The limit is set between creating the form and the click, and is kept short because the test
    // really waits for it to run out.
    CreateForm().DeviceEngineForTests().SetConnectTimeoutForTests(200ms);
    ClickTest();
    EXPECT_EQ(form->StatusText(), "Connection Error_4");
  }
  EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(ConnectionTest, BadPortGoesToTheErrorReportWithoutConnecting) {
  WriteSettings(LoopbackSettings(1));
  TForm1& window = CreateForm();
  // This text must survive: the port is converted before the status line is touched, so a bad
  // number leaves the last result standing.
  window.StatusBar1->SetText("before");
  // The trailing blank alone makes the number invalid, as the field's text is not trimmed before
  // the conversion.
  window.Edit2->setText("12 ");
  ClickTest();
  EXPECT_EQ(dialogs.errors, QStringList("'12 ' is not a valid integer value."));
  EXPECT_EQ(window.StatusText(), "before");
}

// The fields are saved only when they differ from the address and port in use.
TEST_F(ConnectionTest, AddressIsSavedOnlyOnAChange) {
  ScriptedDevice device;
  // The script holds two connections because each click on the test button opens a new one.
  device.Accept().Expect("TEST").Send(Response(9997, "A")).Close();
  device.Accept().Expect("TEST").Send(Response(9997, "B")).Close();
  device.Start();
  const std::string settings = LoopbackSettings(device.Port());
  TForm1& window = CreateFormFor(device);
  // The comparison is by value and not by text: with a leading zero the port is still the same
  // number, so nothing is written.
  window.Edit2->setText("0" + QString::number(device.Port()));  // same number
  ClickTest();
  EXPECT_EQ(window.StatusText(), "A");
  EXPECT_EQ(Settings(), settings);
  window.Edit1->setText("localhost");
  ClickTest();
  EXPECT_EQ(window.StatusText(), "B");
  // A change of the address alone saves both fields as they were typed, which is how the port's
  // leading zero, ignored by the first click, now gets into the file.
  EXPECT_EQ(Settings(),
            "[KAVOS]\r\nip=localhost\r\nport=0" + std::to_string(device.Port()) + "\r\n");
}

// With a changed address a rejected port text is saved and the host applied,
// while the port keeps its old value.
TEST_F(ConnectionTest, RejectedPortWithAChangedAddress) {
  WriteSettings(LoopbackSettings(7));
  TForm1& window = CreateForm();
  window.Edit1->setText("localhost");
  window.Edit2->setText("1x");
  ClickTest();
  EXPECT_EQ(window.IdTCPClient1.Host, "localhost");
  EXPECT_EQ(window.IdTCPClient1.Port, 7);
  EXPECT_EQ(Settings(), "[KAVOS]\r\nip=localhost\r\nport=1x\r\n");
  EXPECT_EQ(dialogs.errors.size(), 1);
}

class DirectoryChoice : public FormTest {};

TEST_F(DirectoryChoice, ChosenDirectoryIsCreatedShownAndSaved) {
  WriteSettings(LoopbackSettings(1));
  TForm1& window = CreateForm();
  // Two levels below the test's directory, so the parent has to be created along with the chosen
  // directory itself.
  const std::string chosen = (dir / "a" / "b").string();
  // The chooser's answer has no closing separator, but the state, the label and the settings file
  // must all hold the path with one.
  const std::string saved = chosen + kDirSeparator;  // "\\" on Windows
  dialogs.chosenDirectory = QString::fromStdString(chosen);
  ClickChooseFolder();
  EXPECT_TRUE(std::filesystem::is_directory(chosen));
  EXPECT_EQ(window.State.DownloadDir, saved);
  EXPECT_EQ(window.Label1->text().toStdString(), saved);
  EXPECT_EQ(Settings(), LoopbackSettings(1) + "Dir=" + saved + "\r\n");
  ClickChooseFolder();  // the chooser opens at the current directory
  EXPECT_EQ(dialogs.chooserStartedAt.back().toStdString(), saved);
}

TEST_F(DirectoryChoice, CancelChangesNothing) {
  WriteSettings(LoopbackSettings(1, "Dir=/nowhere/\r\n"));
  TForm1& window = CreateForm();
  // An empty optional stands for a cancelled chooser. It differs from the null string in the next
  // test, which is a choice made with an empty name and is reported as an error.
  dialogs.chosenDirectory.reset();
  ClickChooseFolder();
  EXPECT_EQ(window.State.DownloadDir, "/nowhere/");
  EXPECT_EQ(Settings(), LoopbackSettings(1, "Dir=/nowhere/\r\n"));
}

// An empty name is refused before anything changes, so files never land in a
// directory the label does not show.
TEST_F(DirectoryChoice, EmptyNameIsRefusedAndChangesNothing) {
  WriteSettings(LoopbackSettings(1, "Dir=/keep/\r\n"));
  TForm1& window = CreateForm();
  dialogs.chosenDirectory = QString();
  ClickChooseFolder();
  EXPECT_EQ(dialogs.errors, QStringList("Unable to create directory."));
  EXPECT_EQ(window.State.DownloadDir, "/keep/");
  EXPECT_EQ(window.Label1->text(), "/keep/");
}

}  // namespace
}  // namespace kavos::test
