// The real delete confirmation: only OK lets the delete go on.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "ui/Dialogs.h"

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
  EXPECT_FALSE(Confirm([](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_A, Qt::AltModifier); }));
}

}  // namespace
}  // namespace kavos
