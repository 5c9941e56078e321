// What changes during an operation shows in text and to a screen reader at
// once, while the window repaints it at most once per display frame, and the
// repaint always comes; a text change that cannot change a label's size lays
// nothing out; the list's scroll bar repaints only when its look changes.
#include <QAccessible>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QStatusBar>
#include <QTimer>
#include <functional>

#include "support/EventsUntil.h"
#include "support/FormFixture.h"
#include "ui/FramePacer.h"
#include "ui/PacketLabel.h"
#include "ui/SteadyScrollBar.h"

namespace kavos::test {
namespace {

// Counts the paints a widget receives and the layout requests its parent
// receives, and keeps what `probe` read at the last paint.
class Watch : public QObject {
 public:
  Watch(QWidget* painted, std::function<QString()> probe = {})
      : painted_(painted), probe_(std::move(probe)) {
    painted_->installEventFilter(this);
    if (painted_->parentWidget() != nullptr) painted_->parentWidget()->installEventFilter(this);
  }
  bool eventFilter(QObject* object, QEvent* event) override {
    if (object == painted_ && event->type() == QEvent::Paint) {
      ++paints;
      if (probe_) lastPainted = probe_();
    }
    if (object == painted_->parentWidget() && event->type() == QEvent::LayoutRequest) ++layouts;
    return false;
  }

  int paints = 0;
  int layouts = 0;
  QString lastPainted;

 private:
  QWidget* painted_;
  std::function<QString()> probe_;
};

// Lets events run for `milliseconds`, as they come, without spinning: the pacer's contract is
// in frames of real time, so these tests let real frames pass, and bound the paints by the time
// that passed.
void ProcessFor(int milliseconds) {
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
}

QString AccessibleName(QObject* object) {
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(object);
  return accessible != nullptr ? accessible->text(QAccessible::Name) : QString();
}

class RepaintPacingTest : public FormTest {
 protected:
  TForm1& ShownWindow() {
    TForm1& window = CreateForm();
    window.show();
    ProcessFor(100);  // shown, painted, and quiet for several frames
    return window;
  }
  static QLabel* StatusLabel(TForm1& window) { return window.StatusBar1->findChild<QLabel*>(); }
};

struct Change {
  const char* what;
  std::function<QWidget*(TForm1&)> painted;  // the widget that shows the change
  std::function<void(TForm1&, int)> make;    // the i-th change
  std::function<QString(TForm1&)> read;      // what a test or a screen reader reads now
  std::function<QString(int)> expected;      // what it reads after the i-th change
};

const Change kChanges[] = {
    {"packet label", [](TForm1& w) { return w.Label2; },
     [](TForm1& w, int i) {
       auto* label = qobject_cast<PacketLabel*>(w.Label2);
       label->Show(i);
       label->Flush();  // on the label now, whatever the label's own pace
     },
     [](TForm1& w) { return AccessibleName(w.Label2); },
     [](int i) { return QStringLiteral("packet:%1").arg(i); }},
    {"status line", [](TForm1& w) -> QWidget* { return w.StatusBar1->findChild<QLabel*>(); },
     [](TForm1& w, int i) {
       w.StatusBar1->SetText(QStringLiteral("Stahuji soubor f%1.txt").arg(i));
     },
     [](TForm1& w) { return AccessibleName(w.StatusBar1->findChild<QLabel*>()); },
     [](int i) { return QStringLiteral("Stahuji soubor f%1.txt").arg(i); }},
    {"file list's marks", [](TForm1& w) -> QWidget* { return w.CheckListBox1->viewport(); },
     [](TForm1& w, int i) { w.CheckListBox1->Entries().SetMarked(i % 3, i % 2 == 0); },
     [](TForm1& w) {
       QAccessibleInterface* list = QAccessible::queryAccessibleInterface(w.CheckListBox1);
       QString marks;
       for (int row = 0; row < 3; ++row) marks += list->child(row)->state().checked ? u'x' : u'-';
       return marks;
     },
     // Row i % 3 takes the mark i % 2 == 0; the others keep what earlier changes gave them.
     [](int i) {
       QString marks = QStringLiteral("---");
       for (int k = 0; k <= i; ++k) marks[k % 3] = k % 2 == 0 ? u'x' : u'-';
       return marks;
     }},
};

// Sixty changes, each followed by event processing as an operation does after
// every response: each is read at once, the window repaints no more than once
// per frame meanwhile, and a repaint then shows the last change.
TEST_F(RepaintPacingTest, ChangesReadAtOnceRepaintOncePerFrame) {
  constexpr int kChangeCount = 60;
  for (const Change& change : kChanges) {
    TForm1& window = ShownWindow();
    window.CheckListBox1->Entries().Clear();
    AddEntries({"a.txt", "b.txt", "c.txt"});
    ProcessFor(100);
    const FramePacer* pacer = window.findChild<FramePacer*>();
    ASSERT_NE(pacer, nullptr);
    Watch watch(change.painted(window), [&] { return change.read(window); });

    QElapsedTimer burst;
    burst.start();
    for (int i = 0; i < kChangeCount; ++i) {
      change.make(window, i);
      EXPECT_EQ(change.read(window), change.expected(i)) << change.what << ", change " << i;
      QCoreApplication::processEvents();
    }
    const auto frames = std::chrono::nanoseconds(burst.nsecsElapsed()) / pacer->FrameInterval();
    EXPECT_LE(watch.paints, 2 + frames) << change.what << ": repainted more than once a frame";
    EXPECT_TRUE(EventsUntil([&] { return watch.lastPainted == change.expected(kChangeCount - 1); }))
        << change.what
        << ": the last change was never painted (last painted: " << watch.lastPainted.toStdString()
        << ")";
  }
}

// The packet label is sized for the widest number and the status line's label
// by the line itself: a new text repaints the label and lays nothing out.
TEST_F(RepaintPacingTest, LabelTextsLayNothingOut) {
  TForm1& window = ShownWindow();
  struct Label {
    const char* what;
    QLabel* label;
    std::function<void(int)> show;
  };
  const Label labels[] = {
      {"packet label", window.Label2,
       [&](int i) {
         qobject_cast<PacketLabel*>(window.Label2)->Show(i);
         qobject_cast<PacketLabel*>(window.Label2)->Flush();
       }},
      {"status line", StatusLabel(window),
       [&](int i) {
         window.StatusBar1->SetText(i % 2 == 0 ? QStringLiteral("Chyba spojení")
                                               : QStringLiteral("Stahuji soubor %1").arg(i));
       }},
  };
  for (const Label& label : labels) {
    const QSize size = label.label->size();
    Watch watch(label.label);
    for (int i : {1, 65535, 9, 1000, 2}) {
      label.show(i);
      QCoreApplication::processEvents();
    }
    ProcessFor(50);
    EXPECT_EQ(watch.layouts, 0) << label.what;
    EXPECT_EQ(label.label->size(), size) << label.what;
    EXPECT_GT(watch.paints, 0) << label.what;
  }
}

// The widest packet number fits the label's fixed width.
TEST_F(RepaintPacingTest, PacketLabelHoldsTheWidestNumber) {
  TForm1& window = CreateForm();
  auto* label = qobject_cast<PacketLabel*>(window.Label2);
  ASSERT_NE(label, nullptr);
  label->Show(65535);
  label->Flush();
  EXPECT_EQ(label->text(), "packet:65535");
  EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width());
}

// A widget whose every paint takes three milliseconds, as on a slow display.
class DearWidget : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QElapsedTimer painting;
    painting.start();
    while (painting.elapsed() < 3) {
    }
  }
};

// Repaints that cost much come less often than once a frame, so painting keeps
// to a small share of the time; the last change is still painted.
TEST(FramePacerTest, DearRepaintsComeLessOften) {
  QWidget window;
  window.resize(200, 100);
  auto* dear = new DearWidget(&window);
  dear->resize(200, 100);
  FramePacer pacer(&window);
  window.show();
  ProcessFor(100);
  Watch watch(dear);
  QElapsedTimer burst;
  burst.start();
  while (burst.elapsed() < 400) {
    dear->update();
    QCoreApplication::processEvents();
  }
  EXPECT_GT(pacer.RepaintInterval(), pacer.FrameInterval());
  // At most one repaint per tenth of a second, the longest interval, after the first.
  EXPECT_LE(watch.paints, 2 + burst.elapsed() / 100);
  const int paintsInBurst = watch.paints;
  EXPECT_TRUE(EventsUntil([&] { return watch.paints > paintsInBurst; }));
}

// Each step changes the bar and says whether its look changed with it.
TEST(SteadyScrollBarTest, RepaintsOnlyWhenItsLookChanges) {
  SteadyScrollBar bar(Qt::Vertical);
  bar.resize(15, 400);
  bar.setRange(0, 10000);
  bar.setPageStep(20);
  bar.show();
  ProcessFor(50);
  struct Step {
    const char* what;
    std::function<void()> change;
    bool repaints;
  };
  const Step steps[] = {
      {"a longer range, the handle at its least length", [&] { bar.setRange(0, 10001); }, false},
      {"the same page step again", [&] { bar.setPageStep(20); }, false},
      {"a short range, a longer handle", [&] { bar.setRange(0, 10); }, true},
      {"the same range again", [&] { bar.setRange(0, 10); }, false},
      {"scrolled to the end", [&] { bar.setValue(10); }, true},
      {"a longer range, away from the end", [&] { bar.setRange(0, 20); }, true},
  };
  for (const Step& step : steps) {
    Watch watch(&bar);
    step.change();
    ProcessFor(30);
    EXPECT_EQ(watch.paints > 0, step.repaints) << step.what;
  }
}

}  // namespace
}  // namespace kavos::test
