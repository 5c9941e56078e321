// Every text of the window fits its place with the face it really uses: each
// control's text against the room inside the control and against the control
// to its right. Prints the table of widths it checked.
#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QHelpEvent>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QToolTip>
#include <QWindow>
#include <cstdio>
#include <cstdlib>

#ifdef _WIN32
#include "common/SystemApiWindows.h"
#endif

#include "support/FormFixture.h"
#include "ui/PathLabel.h"
#include "ui/StatusLine.h"
#include "ui/Text.h"

namespace kavos::test {
namespace {

// QLineEdit keeps this many pixels free on each side of its text.
constexpr int kLineEditMargin = 2;

int Extent(const QWidget* control, const QString& text) {
  const QFontMetrics metrics = control->fontMetrics();
  return std::max(metrics.horizontalAdvance(text), metrics.boundingRect(text).right() + 1);
}

// The width a field's text may take before the field scrolls it: QLineEdit
// scrolls as soon as the text and the cursor behind it no longer fit.
int LineEditRoom(const QLineEdit* edit) {
  QStyleOptionFrame option;
  option.initFrom(edit);
  option.rect = edit->rect();
  option.lineWidth = edit->hasFrame()
                         ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit)
                         : 0;
  const QRect contents = edit->style()
                             ->subElementRect(QStyle::SE_LineEditContents, &option, edit)
                             .marginsRemoved(edit->textMargins());
  return contents.width() - 2 * kLineEditMargin - 1;
}

// How many pixels of the text's start the field hides when its cursor stands
// at the end: 0 when the whole text shows. Read from the painted field itself.
int CursorLeft(const QLineEdit* edit) {
  return edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
}
int HiddenAtStart(QLineEdit* edit) {
  edit->setCursorPosition(0);
  edit->grab();
  const int start = CursorLeft(edit);
  edit->end(false);
  edit->grab();
  const int shown = CursorLeft(edit) - start;
  return qRound(QFontMetricsF(edit->font()).horizontalAdvance(edit->text())) - shown;
}

int CheckBoxRoom(const QCheckBox* box) {
  QStyleOptionButton option;
  option.initFrom(box);
  option.rect = box->rect();
  option.text = box->text();
  return box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box).width();
}

int InnerRight(const QWidget* panel) { return panel->contentsRect().right() + 1; }

struct Fit {
  std::string what;
  const QWidget* control;
  QString text;
  int extent;     // the text's width in the control's font
  int room;       // the width the control gives its text
  int end;        // where the control, or its text, ends in its parent
  int neighbour;  // where the next control to the right begins
};

void Print(const Fit& fit) {
  std::printf("  %-34s %-24s %-22s text %3d / room %3d, ends %3d before %3d\n", fit.what.c_str(),
              qPrintable(QStringLiteral("\"%1\"").arg(fit.text)),
              qPrintable(QFontInfo(fit.control->font()).family()), fit.extent, fit.room, fit.end,
              fit.neighbour);
}

class FitTest : public FormTest {
 protected:
  void SetUp() override {
    // Qt's offscreen platform on Windows reads fonts from Qt's own folder, which has none, and
    // measures every text in boxes; scripts/windows-test.sh runs these on Windows' own platform.
    if (QFontDatabase::families().isEmpty()) GTEST_SKIP() << "no fonts on this platform";
  }

  Fit OfLabel(const std::string& what, QLabel* label, int neighbour) {
    const int extent = Extent(label, label->text());
    return {what, label, label->text(), extent, label->width(), label->x() + extent, neighbour};
  }
  Fit OfEdit(const std::string& what, QLineEdit* edit, const QString& text, int neighbour) {
    edit->setText(text);
    EXPECT_EQ(HiddenAtStart(edit), 0)
        << what << ": the start of \"" << text.toStdString() << "\" is scrolled out of sight";
    return {
        what,     edit, text, Extent(edit, text), LineEditRoom(edit), edit->geometry().right() + 1,
        neighbour};
  }
};

constexpr char kLongFolder[] =
    "/home/uzivatel/Dokumenty/Měření na stanici/KAVOS/stažené soubory z disku/2024/září/týden 38/";

// The folder as the settings file holds it: in the platform's own encoding.
std::string LongFolderSetting() { return ToLocal(QString::fromUtf8(kLongFolder)); }

TEST_F(FitTest, EveryTextFitsItsControlAndEndsBeforeTheNextOne) {
  WriteSettings(std::string("[KAVOS]\r\nip=127.0.0.1\r\nport=65535\r\nasm=999\r\nas=on\r\nDir=") +
                LongFolderSetting() + "\r\n");
  TForm1& window = CreateForm();
  window.Timer1.SetEnabled(false);
  ASSERT_EQ(window.Edit2->text(), "65535");
  ASSERT_FALSE(window.Label5->isHidden());

  std::vector<Fit> fits;
  fits.push_back(OfLabel("IP label (Label6)", window.Label6, window.Edit1->x()));
  // The widest address: fifteen characters; every digit is as wide as any other.
  fits.push_back(OfEdit("address field (Edit1)", window.Edit1, QStringLiteral("127.100.100.100"),
                        window.Label3->x()));
  fits.push_back(OfLabel("port label (Label3)", window.Label3, window.Edit2->x()));
  fits.push_back(OfEdit("port field (Edit2), from the file", window.Edit2, QStringLiteral("65535"),
                        InnerRight(window.Panel1)));
  fits.push_back(OfLabel("disk label (Label4)", window.Label4, window.SpeedButton5->x()));
  for (const char* choice : {"Označení", "Všechny", "Žádné", "Nestažené"}) {
    fits.push_back(OfEdit(std::string("marking box (ComboBox1)"), window.ComboBox1->lineEdit(),
                          QString::fromUtf8(choice), window.Panel2->x()));
  }
  {
    QCheckBox* box = window.CheckBox1;
    fits.push_back({"check box caption (CheckBox1)", box, box->text(), Extent(box, box->text()),
                    CheckBoxRoom(box), box->geometry().right() + 1, InnerRight(window.Panel2)});
  }
  fits.push_back(OfLabel("interval label (Label5)", window.Label5, window.Edit3->x()));
  fits.push_back(
      OfEdit("interval field (Edit3)", window.Edit3, QStringLiteral("999"), window.Label7->x()));
  fits.push_back(OfLabel("minutes label (Label7)", window.Label7, InnerRight(window.Panel2)));
  window.Label2->setText(QStringLiteral("packet:9997"));
  fits.push_back(OfLabel("packet label (Label2)", window.Label2, InnerRight(window.Panel1)));

  // The folder label: the long path is shortened in the middle, the text stays whole.
  auto* folder = qobject_cast<PathLabel*>(window.Label1);
  ASSERT_NE(folder, nullptr);
  EXPECT_EQ(folder->text(), QString::fromUtf8(kLongFolder));
  const QString shown = folder->ShownText();
  EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
  EXPECT_TRUE(shown.startsWith(QStringLiteral("/home/"))) << shown.toStdString();
  EXPECT_TRUE(shown.endsWith(QStringLiteral("38/"))) << shown.toStdString();
  fits.push_back({"folder label (Label1), shortened", folder, shown, Extent(folder, shown),
                  folder->width(), folder->x() + Extent(folder, shown), window.Label2->x()});

  std::printf("Text widths against their room, in pixels:\n");
  for (const Fit& fit : fits) {
    Print(fit);
    EXPECT_LE(fit.extent, fit.room) << fit.what << ": \"" << fit.text.toStdString() << "\"";
    EXPECT_LE(fit.end, fit.neighbour) << fit.what << " runs into the control to its right";
  }
}

TEST_F(FitTest, FolderLabelShowsTheWholePathAsItsTooltip) {
  WriteSettings(std::string("[KAVOS]\r\nip=127.0.0.1\r\nDir=") + LongFolderSetting() + "\r\n");
  TForm1& window = CreateForm();
  window.show();
  QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), window.Label1->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(window.Label1, &help);
  EXPECT_EQ(QToolTip::text(), QString::fromUtf8(kLongFolder));
  QToolTip::hideText();
}

TEST_F(FitTest, ShortFolderAndNoFolderShowWhole) {
  for (const std::string& dir : {std::string(), std::string("/data/kavos/")}) {
    WriteSettings("[KAVOS]\r\nip=127.0.0.1\r\nDir=" + dir + "\r\n");
    TForm1& window = CreateForm();
    auto* folder = qobject_cast<PathLabel*>(window.Label1);
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->ShownText(), folder->text());
    Print(OfLabel("folder label (Label1)", folder, window.Label2->x()));
    EXPECT_LE(folder->x() + Extent(folder, folder->text()), window.Label2->x());
  }
}

// The display scale the run is made at: KAVOS_TEST_DISPLAY_SCALE, which the scripts that run the
// fit test at 125 %, 150 % and 200 % set (tests/CMakeLists.txt, scripts/windows-test.sh); 1
// without it.
double DisplayScale() {
  const char* scale = std::getenv("KAVOS_TEST_DISPLAY_SCALE");
  return scale != nullptr ? std::atof(scale) : 1.0;
}

// The window's size in the screen's own pixels: on Windows its client area as the system has it.
QSize ScreenPixels(QWidget& window) {
#ifdef _WIN32
  RECT client{};
  GetClientRect(reinterpret_cast<HWND>(window.winId()), &client);
  return {client.right - client.left, client.bottom - client.top};
#else
  return window.grab().size();
#endif
}

// At any scale the window keeps its layout (the table above) and grows with the scale in the
// screen's pixels: it draws itself at the scale, neither left at its 100 % size nor blown up by
// the system from a picture drawn at 100 %.
TEST_F(FitTest, WindowGrowsWithTheDisplayScale) {
  TForm1& window = CreateForm();
  window.show();
  const double scale = DisplayScale();
  std::printf("display scale %.2f: window %d x %d, on the screen %d x %d pixels\n", scale,
              window.width(), window.height(), ScreenPixels(window).width(),
              ScreenPixels(window).height());
  EXPECT_DOUBLE_EQ(window.windowHandle()->devicePixelRatio(), scale);
  EXPECT_NEAR(ScreenPixels(window).width(), window.width() * scale, 1.0);
  EXPECT_NEAR(ScreenPixels(window).height(), window.height() * scale, 1.0);
}

// The cause's part stands right of the numbered text, within the line, shortened in the middle
// when it is longer than its room; the whole cause is its text, which the tooltip and a screen
// reader take.
TEST_F(FitTest, CausePartStandsBesideTheTextAndFitsTheLine) {
  TForm1& window = CreateForm();
  window.show();
  StatusLine& line = *window.StatusBar1;
  line.SetText("Connection Error_2");
  const QString cause = "disk je plný: /home/uzivatel/Dokumenty/Měření na stanici/KAVOS/" +
                        QString(60, u'x') + "/2024/září/";
  line.SetCause(cause);
  const PathLabel& part = line.CausePartForTests();
  auto* text = line.findChild<QLabel*>();
  EXPECT_GE(part.x(), text->x() + text->fontMetrics().horizontalAdvance(line.Text()));
  EXPECT_LE(part.geometry().right(), line.rect().right());
  EXPECT_EQ(part.text(), cause);
  EXPECT_TRUE(part.ShownText().contains(QChar(0x2026))) << part.ShownText().toStdString();
  EXPECT_TRUE(part.ShownText().endsWith("/září/")) << part.ShownText().toStdString();
  EXPECT_LE(Extent(&part, part.ShownText()), part.contentsRect().width());
  EXPECT_EQ(part.ToolTipText(), cause);
  EXPECT_EQ(line.Text(), "Connection Error_2");
  EXPECT_EQ(line.geometry(), QRect(0, 178, 592, 19));
  Print({"cause part (StatusBar1)", &part, part.ShownText(), Extent(&part, part.ShownText()),
         part.contentsRect().width(), part.geometry().right() + 1, line.width()});
}

// The sizes the device puts behind the names end at one column whatever the
// name's length; the entries' bytes stay as the device sent them.
TEST_F(FitTest, SizeColumnLinesUp) {
  TForm1& window = CreateForm();
  window.show();  // the list lays out its viewport when shown
  const std::vector<std::string> entries = {"a.txt        12", "zaznam_teplota.csv   1048576",
                                            "mereni.dat1234567890", "b.txt"};
  for (const std::string& entry : entries) window.CheckListBox1->Entries().Append(entry);
  CheckListBox& list = *window.CheckListBox1;
  const QFontMetrics metrics = list.fontMetrics();
  int column = -1;
  for (int row = 0; row < 3; ++row) {
    const CheckListBox::TextRects rects = list.EntryTextRects(row);
    if (column < 0) column = rects.size.right();
    EXPECT_EQ(rects.size.right(), column) << entries[row];
    EXPECT_LT(rects.name.right(), rects.size.left()) << entries[row];
    const QString text = list.Entries().DisplayText(row);
    const QString name = text.left(text.indexOf(u'.') + 4);
    EXPECT_LE(metrics.horizontalAdvance(name), rects.name.width()) << entries[row];
    EXPECT_GE(rects.size.width(), metrics.horizontalAdvance(text.mid(name.size()).trimmed()));
  }
  EXPECT_TRUE(list.EntryTextRects(3).size.isEmpty());
  EXPECT_EQ(Entries(), entries);
}

// A downloaded entry's tick stands between its name and its size at every scale, drawn in the
// text's colour; a name too long for both is shortened to leave it room.
TEST_F(FitTest, DownloadedTickStandsBetweenNameAndSize) {
  WriteBytes(dir / "downloaded.txt", "a.txt\r\nzaznam_teplota_venkovni_stanice_cislo_dva.csv\r\n");
  TForm1& window = CreateForm();
  window.show();
  const std::vector<std::string> entries = {
      "a.txt        12", "zaznam_teplota_venkovni_stanice_cislo_dva.csv   1048576"};
  for (const std::string& entry : entries) window.CheckListBox1->Entries().Append(entry);
  CheckListBox& list = *window.CheckListBox1;
  const QImage picture = list.viewport()->grab().toImage();
  const QColor base = list.palette().color(QPalette::Base);
  for (int row = 0; row < 2; ++row) {
    const CheckListBox::TextRects rects = list.EntryTextRects(row);
    const QString shown = list.fontMetrics().elidedText(rects.nameText.toString(), Qt::ElideRight,
                                                        rects.name.width());
    Print({"downloaded tick (CheckListBox1)", &list, shown,
           rects.name.left() + Extent(&list, shown), rects.downloaded.left(),
           rects.downloaded.right() + 1, rects.size.left()});
    EXPECT_LT(rects.name.left() + Extent(&list, shown), rects.downloaded.left()) << entries[row];
    EXPECT_LT(rects.downloaded.right(), rects.size.left()) << entries[row];
    EXPECT_TRUE(list.EntryRect(row).contains(rects.downloaded)) << entries[row];
    int drawn = 0;
    const QRect pixels(rects.downloaded.topLeft() * picture.devicePixelRatio(),
                       rects.downloaded.size() * picture.devicePixelRatio());
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
      for (int x = pixels.left(); x <= pixels.right(); ++x)
        drawn += picture.pixelColor(x, y) != base;
    }
    EXPECT_GT(drawn, pixels.width()) << entries[row] << ": no tick drawn";
  }
}

}  // namespace
}  // namespace kavos::test
