// A failure keeps its numbered text on the status line; beside it, in a part of its own and in
// the line's tooltip and its accessible description, the cause is said, with the device's
// address or the folder.
#include <QLabel>

#include "support/DeviceScripts.h"
#include "support/FormFixture.h"
#include "ui/PathLabel.h"
#include "ui/Text.h"

namespace kavos::test {
namespace {

// Runs a table of failing operations through the window and checks how each failure is shown. A
// case's run function scripts the device, writes settings, creates the form and clicks one
// operation, then returns the cause it expects. The loop compares that with the status line's
// parts, then sets a new status to see the cause go. The cases share one fixture, so each run has
// to create its own form before the checks read it.
struct CauseCase {
  const char* what;
  // Sets the device and the window up, starts the operation; returns the cause expected, or a
  // null text where only that there is one is looked at.
  std::function<QString(FormTest& test, ScriptedDevice& device)> run;
  QString status;
};

// The using-declarations make these fixture members public here, so the case lambdas can reach
// them through a FailureCauseTest reference.
class FailureCauseTest : public FormTest {
 public:
  using FormTest::ClickDownload;
  using FormTest::ClickRead;
  using FormTest::ClickTest;
  using FormTest::CreateForm;
  using FormTest::CreateFormFor;
  using FormTest::dir;
  using FormTest::form;
  using FormTest::LoopbackSettings;
  using FormTest::WriteSettings;

  QString Description() const {
    // An unnamed findChild returns the first QLabel it finds, so the description is read from that
    // label, not from the status bar itself.
    return form->StatusBar1->findChild<QLabel*>()->accessibleDescription();
  }
};

QString At(uint16_t port) { return QStringLiteral("127.0.0.1:%1").arg(port); }

TEST_F(FailureCauseTest, StatusLineSaysTheCauseBesideItsNumberedText) {
  const CauseCase cases[] = {
      {"a refused connection",
       [](FormTest& test, ScriptedDevice&) {
         // The downcast holds because the loop passes *this, which is a FailureCauseTest.
         auto& t = static_cast<FailureCauseTest&>(test);
         const uint16_t port = UnusedLoopbackPort();
         t.WriteSettings(FormTest::LoopbackSettings(port));
         t.CreateForm();
         t.ClickRead();
         return "spojení odmítnuto, " + At(port);
       },
       "Connection Error_1"},
      {"a device that stays silent",
       [](FormTest& test, ScriptedDevice& device) {
         auto& t = static_cast<FailureCauseTest&>(test);
         // The script has no Send after Expect, so the client is left waiting until its read times
         // out.
         device.Accept().Expect("TEST");
         device.Start();
         t.CreateFormFor(device);  // the programs' read time-out: 5 s
         t.ClickTest();
         return "zařízení nic neposlalo 5 s, " + At(device.Port());
       },
       "Connection Error_5"},
      {"a refusal in the device's own words, which look like markup",
       [](FormTest& test, ScriptedDevice& device) {
         auto& t = static_cast<FailureCauseTest&>(test);
         device.Accept().Expect("NS_ALL").Send(Response(9999, "<b>plno</b> & dost"));
         device.Start();
         t.CreateFormFor(device);
         t.ClickRead();
         return "zařízení odmítlo: <b>plno</b> & dost, " + At(device.Port());
       },
       "<b>plno</b> & dost"},
      {"a download folder that does not exist",
       [](FormTest& test, ScriptedDevice& device) {
         auto& t = static_cast<FailureCauseTest&>(test);
         device.Accept();
         ScriptFile(device, "a.txt", {{Response(1, "abc"), "SS1"}, {Response(9998), ""}});
         device.Start();
         // Appending an empty component ends the path in a separator, and the expected cause
         // repeats that same path, separator included.
         const std::filesystem::path missing = t.dir / "missing" / "";
         t.CreateFormFor(device, "Dir=" + missing.string() + "\r\n");
         t.form->CheckListBox1->Entries().Append("a.txt");
         t.form->CheckListBox1->Entries().SetMarked(0, true);
         t.ClickDownload();
         return "složka neexistuje: " + FromPath(missing);
       },
       "Connection Error_2"},
      {"a name too long for the disk",
       [](FormTest& test, ScriptedDevice& device) {
         auto& t = static_cast<FailureCauseTest&>(test);
         // 304 characters in all, above the 255 that common file systems allow for one name.
         const std::string name = std::string(300, 'n') + ".txt";
         device.Accept();
         ScriptFile(device, name, {{Response(1, "abc"), "SS1"}, {Response(9998), ""}});
         device.Start();
         t.CreateFormFor(device, "Dir=" + t.dir.path().string() + "/\r\n");
         t.form->CheckListBox1->Entries().Append(name);
         t.form->CheckListBox1->Entries().SetMarked(0, true);
         t.ClickDownload();
         // Null, not merely empty: the loop tests isNull() and then takes the cause from the
         // window.
         return QString();
       },
       "Connection Error_2"},
  };
  for (const CauseCase& c : cases) {
    ScriptedDevice device;
    // Has to come before the next line, since run creates the form whose part is looked up there.
    const QString expected = c.run(*this, device);
    const PathLabel& part = form->StatusBar1->CausePartForTests();
    const QString cause = expected.isNull() ? part.text() : expected;
    const QString said = c.status + ": " + cause;
    EXPECT_EQ(form->StatusText(), c.status) << c.what;
    EXPECT_FALSE(part.isHidden()) << c.what;
    // For a case that returned a null text this is the real check of the cause, as the comparison
    // below then sets the part's text against itself.
    EXPECT_FALSE(part.text().isEmpty()) << c.what;
    EXPECT_EQ(part.text(), cause) << c.what;
    EXPECT_EQ(Description(), said) << c.what;
    // The tooltip holds the text HTML-escaped, while the part and the description hold it raw; the
    // case with angle brackets and an ampersand tells the two apart.
    EXPECT_TRUE(form->StatusBar1->toolTip().contains(said.toHtmlEscaped())) << c.what;
    form->StatusBar1->SetText("next");  // a new status takes its cause away
    EXPECT_TRUE(part.isHidden()) << c.what;
    EXPECT_TRUE(form->StatusBar1->toolTip().isEmpty()) << c.what;
    EXPECT_TRUE(Description().isEmpty()) << c.what;
  }
}

}  // namespace
}  // namespace kavos::test
