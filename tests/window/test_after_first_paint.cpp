// Work left for after the first paint runs once a window has painted, and not before.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>

#include "ui/AfterFirstPaint.h"

namespace kavos::test {
namespace {

TEST(AfterFirstPaintTest, RunsOnceTheFirstWindowHasPainted) {
  int runs = 0;
  bool paintedFirst = false;
  QWidget window;
  window.resize(100, 50);
  AfterFirstPaint([&] {
    ++runs;
    paintedFirst = window.isVisible();
  });
  QCoreApplication::processEvents();
  EXPECT_EQ(runs, 0) << "ran before any window painted";

  window.show();
  QElapsedTimer waited;
  waited.start();
  while (runs == 0 && waited.elapsed() < 2000) QCoreApplication::processEvents();
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(paintedFirst);

  window.update();  // later paints run nothing more
  for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace kavos::test
