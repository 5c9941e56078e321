// The real dialogs: only OK lets the delete go on, the error report shows its text as plain
// text, and the folder chooser takes a path typed as soon as it opens.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "support/TempDir.h"
#include "ui/Dialogs.h"
#include "ui/Text.h"

namespace kavos {
namespace {

QMessageBox* OpenMessageBox() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) return box;
  }
  return nullptr;
}

// Answers the confirmation the way `answer` does, as soon as it is open; looks
// for it every 10 ms, for two seconds at most.
bool Confirm(const std::function<void(QMessageBox&)>& answer) {
  QTimer poll;
  int attempts = 0;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QMessageBox* box = OpenMessageBox();
    if (box == nullptr && ++attempts < 200) return;
    poll.stop();
    ASSERT_NE(box, nullptr) << "no confirmation opened";
    EXPECT_EQ(box->windowTitle(), "Warning");
    EXPECT_EQ(box->icon(), QMessageBox::Warning);
    EXPECT_EQ(box->text(), "Opravdu?");
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    answer(*box);
  });
  poll.start(10);
  WidgetDialogs dialogs;
  return dialogs.ConfirmDelete("Opravdu?");
}

QPushButton* Button(QMessageBox& box, const QString& text) {
  for (QAbstractButton* button : box.buttons()) {
    if (button->text() == text) return qobject_cast<QPushButton*>(button);
  }
  return nullptr;
}

TEST(DeleteConfirmation, OnlyOkGoesOn) {
  EXPECT_TRUE(Confirm([](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); }));
  EXPECT_TRUE(Confirm([](QMessageBox& box) { Button(box, "OK")->click(); }));
  EXPECT_FALSE(Confirm([](QMessageBox& box) { Button(box, "&Abort")->click(); }));
  EXPECT_FALSE(Confirm([](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }));
  EXPECT_FALSE(Confirm([](QMessageBox& box) { box.close(); }));
  EXPECT_FALSE(
      Confirm([](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_A, Qt::AltModifier); }));
}

// An error's text may carry a path or a value from the settings file: a screen reader, which
// reads a label that renders markup as the rendered text, reads it character for character.
TEST(ErrorReport, ShowsItsTextAsPlainText) {
  const QString message = QStringLiteral("'<b>80</b> &lt;x&gt;' is not a valid integer value.");
  std::string read;
  QTimer poll;
  int attempts = 0;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QMessageBox* box = OpenMessageBox();
    if (box == nullptr && ++attempts < 200) return;
    poll.stop();
    ASSERT_NE(box, nullptr) << "no error report opened";
    auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(label, nullptr);
    read = QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name).toStdString();
    box->close();
  });
  poll.start(10);
  WidgetDialogs().ShowError(message);
  EXPECT_EQ(read, message.toStdString());
}

// The chooser opens at a folder; the user types another folder's path and presses Return
// without first moving the focus: that path is chosen, not the start folder with the path behind
// it, nor what the tree's type-ahead found for the letters.
TEST(FolderChooser, PathTypedAtOnceIsChosen) {
  test::TempDir dir;
  std::filesystem::create_directories(dir / "zacatek");
  std::filesystem::create_directories(dir / "nova slozka");
  const QString typed = QDir::toNativeSeparators(FromPath(dir / "nova slozka"));
  QTimer poll;
  int attempts = 0;
  bool typedIntoChooser = false;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* chooser = QApplication::activeModalWidget();
    QWidget* focus = QApplication::focusWidget();
    if ((chooser == nullptr || focus == nullptr || focus->window() != chooser) &&
        ++attempts < 200) {
      return;
    }
    poll.stop();
    ASSERT_NE(focus, nullptr) << "no chooser took the keyboard";
    typedIntoChooser = true;
    QTest::keyClicks(focus, typed);
    QTest::keyClick(focus, Qt::Key_Return);
  });
  poll.start(10);
  const std::optional<QString> chosen = WidgetDialogs().ChooseDirectory(FromPath(dir / "zacatek"));
  EXPECT_TRUE(typedIntoChooser);
  EXPECT_EQ(chosen.value_or(QStringLiteral("(cancelled)")).toStdString(), typed.toStdString());
}

}  // namespace
}  // namespace kavos
