// Each button's shortcut, pressed in the window whichever field has the focus,
// runs the button's handler; the fields keep their own editing keys.
#include <QTest>

#include "support/FormFixture.h"

namespace kavos::test {
namespace {

class ShortcutTest : public FormTest {
 protected:
  // The window, shown and active, pointed at a loopback port nobody listens on,
  // with one marked entry so that downloading and deleting have work to do.
  TForm1& ActiveWindow() {
    WriteSettings(LoopbackSettings(UnusedLoopbackPort()));
    TForm1& window = CreateForm();
    AddEntries({"a.txt         1"});
    Mark({0});
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    return window;
  }
};

TEST_F(ShortcutTest, EachShortcutRunsItsButtonsHandlerFromAnyField) {
  struct Case {
    const char* button;
    QKeyCombination key;
    std::function<bool(TForm1&)> handlerRan;
  };
  const Case cases[] = {
      {"SpeedButton1 (read)", Qt::Key_F5,
       [](TForm1& w) { return w.StatusText() == "Connection Error_1"; }},
      {"SpeedButton2 (download)", Qt::CTRL | Qt::Key_S,
       [](TForm1& w) { return w.StatusText() == "Connection Error_2"; }},
      {"SpeedButton3 (delete)", Qt::Key_F8,
       [this](TForm1&) { return dialogs.questions.size() == 1; }},
      {"SpeedButton4 (connection test)", Qt::CTRL | Qt::Key_T,
       [](TForm1& w) { return w.StatusText() == "Connection Error_4"; }},
      {"SpeedButton5 (folder)", Qt::CTRL | Qt::Key_O,
       [this](TForm1&) { return dialogs.chooserStartedAt.size() == 1; }},
  };
  for (const Case& c : cases) {
    for (int focusIndex = 0; focusIndex < 3; ++focusIndex) {
      dialogs = FakeDialogs();
      dialogs.confirm = false;  // the delete is asked for, then refused
      TForm1& window = ActiveWindow();
      QWidget* focus = std::array<QWidget*, 3>{window.Edit1, window.ComboBox1->lineEdit(),
                                               window.CheckListBox1}[focusIndex];
      focus->setFocus();
      QTest::keyClick(focus, c.key.key(), c.key.keyboardModifiers());
      EXPECT_TRUE(c.handlerRan(window)) << c.button << " from " << focus->metaObject()->className()
                                        << ", status: " << window.StatusText().toStdString();
      EXPECT_TRUE(dialogs.errors.isEmpty()) << c.button;
      form.reset();
    }
  }
}

// Keys the fields and the list use for themselves still reach them.
TEST_F(ShortcutTest, FieldsKeepTheirEditingKeys) {
  TForm1& window = ActiveWindow();
  window.Edit1->setFocus();
  window.Edit1->selectAll();
  QTest::keyClicks(window.Edit1, "127.0.0.2");
  QTest::keyClick(window.Edit1, Qt::Key_Backspace);
  QTest::keyClick(window.Edit1, Qt::Key_Home);
  QTest::keyClick(window.Edit1, Qt::Key_Delete);
  EXPECT_EQ(window.Edit1->text(), "27.0.0.");
  window.CheckListBox1->setFocus();
  QTest::keyClick(window.CheckListBox1, Qt::Key_Down);
  QTest::keyClick(window.CheckListBox1, Qt::Key_Space);
  EXPECT_EQ(Marks(), std::vector<bool>{false});
  EXPECT_EQ(window.StatusText(), "");
  EXPECT_TRUE(dialogs.questions.isEmpty());
}

}  // namespace
}  // namespace kavos::test
