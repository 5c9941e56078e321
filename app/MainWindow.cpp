#include "app/MainWindow.h"

#include <algorithm>
#include <optional>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/DownloadedInList.h"
#include "app/ListHeight.h"
#include "app/WindowHost.h"
#include "link/Protocol.h"
#include "records/Settings.h"
#include "ui/BusyCursor.h"
#include "ui/ButtonShortcut.h"
#include "ui/DecorativePicture.h"
#include "ui/Fonts.h"
#include "ui/FramePacer.h"
#include "ui/Glyphs.h"
#include "ui/PacketLabel.h"
#include "ui/PathLabel.h"
#include "ui/PrefixCompletion.h"
#include "ui/TypingLimit.h"

namespace kavos {
namespace {

constexpr int kClientWidth = 592;
constexpr int kPanel1Height = 73;
constexpr int kStatusHeight = 19;
constexpr int kLabel1Left = 128;
constexpr int kLabel2Left = 520;
constexpr int kLabelGap = 4;  // least room between the folder label and the packet label

// The label and field makers take a font of their own, if any, before their
// text, so that the text is laid out once, in the font it is shown in.
QLabel* MakeLabel(QWidget* parent, const QString& text, QPoint at,
                  const std::optional<QFont>& font = std::nullopt) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);  // its text is never markup, whatever it comes to hold
  if (font) label->setFont(*font);
  label->setText(text);
  label->move(at);
  label->adjustSize();
  return label;
}

QLineEdit* MakeEdit(QWidget* parent, const QString& text, QRect geometry, int maxTyped,
                    const std::optional<QFont>& font = std::nullopt) {
  auto* edit = new QLineEdit(parent);
  if (font) edit->setFont(*font);
  edit->setText(text);
  edit->setGeometry(geometry);
  edit->setValidator(new TypingLimit(edit, maxTyped));
  return edit;
}

QToolButton* MakeSpeedButton(QWidget* parent, const QIcon& glyph, const QString& hint,
                             QRect geometry) {
  auto* button = new QToolButton(parent);
  button->setGeometry(geometry);
  button->setIcon(glyph);
  button->setIconSize({16, 16});
  button->setToolTip(hint);
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

QFrame* MakePanel(QWidget* parent) {
  auto* panel = new QFrame(parent);
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  return panel;
}

// Conventional keys that no field uses for editing; they work from anywhere
// in the window, as the buttons themselves take no focus.
void AddShortcuts(TForm1& form) {
  AddButtonShortcut(&form, form.SpeedButton1, QKeySequence(Qt::Key_F5));
  AddButtonShortcut(&form, form.SpeedButton2, QKeySequence(Qt::CTRL | Qt::Key_S));
  AddButtonShortcut(&form, form.SpeedButton3, QKeySequence(Qt::Key_F8));
  AddButtonShortcut(&form, form.SpeedButton4, QKeySequence(Qt::CTRL | Qt::Key_T));
  AddButtonShortcut(&form, form.SpeedButton5, QKeySequence(Qt::CTRL | Qt::Key_O));
}

// Names for a screen reader: the fields are named by their labels, the
// buttons by their hints (AddButtonShortcut).
void NameControls(TForm1& form) {
  form.CheckListBox1->setAccessibleName(QStringLiteral("Soubory na disku KAVOS"));
  form.Label6->setBuddy(form.Edit1);
  form.Label3->setBuddy(form.Edit2);
  form.Label5->setBuddy(form.Edit3);
  form.Edit3->setAccessibleDescription(QStringLiteral("minut"));
  form.ComboBox1->setAccessibleName(QStringLiteral("Označení"));
  form.ComboBox1->setAccessibleDescription(QStringLiteral("Všechny, Žádné, Nestažené"));
}

}  // namespace

TForm1::TForm1(Dialogs& dialogs, const RecordsFolder& records, QWidget* parent)
    : QWidget(parent), Timer1(std::chrono::minutes(1)), State(records), dialogs_(dialogs) {
  {
    const DefaultFontWhileBuilding windowFont(WindowFont(11));
    BuildControls();
  }
  downloadedInList_ = std::make_unique<DownloadedInList>(State.Downloaded, CheckListBox1->Entries(),
                                                         [this] { return held_.HoldingNow(); });
  host_ = std::make_unique<WindowHost>(*this, *packetLabel_, progressReport_, *downloadedInList_);
  engine_ = std::make_unique<Engine>(traced_, State, CheckListBox1->Entries(), *host_, *host_);
  history_ = std::make_unique<HistoryRecorder>(State.Downloaded.File(), [this] { return Now(); });
  // While an operation holds a connection the window takes the user's input only between
  // responses: the busy cursor says so.
  IdTCPClient1.SetOpenChangedHandler([](bool open) { ShowBusyCursor(open); });
  IdTCPClient1.SetWaitingHost(host_.get());
  ConnectHandlers();
  FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::BuildControls() {
  setWindowTitle(QStringLiteral("Client_WiFi_KAVOS " KAVOS_VERSION "."));
  setFont(WindowFont(11));
  setBackgroundRole(QPalette::Button);
  setAutoFillBackground(true);
  // Operations change the labels and the list after every response; the
  // window shows those changes once per display frame.
  new FramePacer(this);

  CheckListBox1 = new CheckListBox(this);
  CheckListBox1->setFont(WindowFont(16));
  Panel1 = MakePanel(this);
  StatusBar1 = new StatusLine(this);
  BuildPanel1();
  BuildPanel2();

  // The three bands stack from the top and span the client width; the window
  // takes exactly their size, so it grows and shrinks with the list.
  auto* bands = new QVBoxLayout(this);
  bands->setContentsMargins(0, 0, 0, 0);
  bands->setSpacing(0);
  bands->setSizeConstraint(QLayout::SetFixedSize);
  Panel1->setFixedSize(kClientWidth, kPanel1Height);
  CheckListBox1->setFixedSize(kClientWidth, kListHeightAtStart);
  StatusBar1->setFixedSize(kClientWidth, kStatusHeight);
  bands->addWidget(Panel1);
  bands->addWidget(CheckListBox1);
  bands->addWidget(StatusBar1);
  bands->activate();
  SetTabOrder();
  AddShortcuts(*this);
  NameControls(*this);
}

void TForm1::BuildPanel1() {
  Label6 = MakeLabel(Panel1, QStringLiteral("IP:"), {398, 5}, WindowFont(13));
  Edit1 = MakeEdit(Panel1, QString::fromLatin1(kAddressKey.absent), {416, 4, 90, 21}, 15,
                   NarrowFont(11));
  Label3 = MakeLabel(Panel1, QStringLiteral("Port:"), {512, 5}, WindowFont(13));
  Edit2 =
      MakeEdit(Panel1, QString::fromLatin1(kPortKey.absent), {542, 4, 35, 21}, 4, NarrowFont(11));
  Label4 = MakeLabel(Panel1, QStringLiteral("Disk KAVOS:"), {8, 57});

  ComboBox1 = new QComboBox(Panel1);
  ComboBox1->setFont(NarrowFont(11));
  ComboBox1->setGeometry(2, 29, 81, 21);
  ComboBox1->setEditable(true);
  ComboBox1->setInsertPolicy(QComboBox::NoInsert);
  ComboBox1->addItems(
      {QStringLiteral("Všechny"), QStringLiteral("Žádné"), QStringLiteral("Nestažené")});
  EnablePrefixCompletion(ComboBox1);
  ComboBox1->setCurrentIndex(-1);
  ComboBox1->setEditText(QStringLiteral("Označení"));

  SpeedButton1 =
      MakeSpeedButton(Panel1, ReadDiskGlyph(), QStringLiteral("Načíst disk KAVOS"), {2, 2, 23, 22});
  SpeedButton2 = MakeSpeedButton(Panel1, DownloadGlyph(),
                                 QStringLiteral("Stáhnout označené soubory"), {26, 2, 23, 22});
  SpeedButton3 = MakeSpeedButton(Panel1, DeleteGlyph(), QStringLiteral("Vymazat označené soubory"),
                                 {50, 2, 23, 22});
  SpeedButton4 = MakeSpeedButton(Panel1, ConnectionTestGlyph(),
                                 QStringLiteral("Test spojení s KAVOS"), {82, 2, 23, 22});
  SpeedButton5 =
      MakeSpeedButton(Panel1, FolderGlyph(),
                      QStringLiteral("Adresář pro ukládání stažených souborů"), {108, 52, 16, 16});
  // The download folder's label grows with its path up to the packet label;
  // a longer path is shortened in the middle on the screen.
  Label1 = new PathLabel(QStringLiteral("cesta"), Panel1);
  Label1->move(kLabel1Left, 54);
  Label1->setMaximumWidth(kLabel2Left - kLabelGap - kLabel1Left);
  Label1->adjustSize();

  Image1 = new DecorativePicture(Panel1);
  Image1->setGeometry(280, 2, 110, 50);
  Image1->setAttribute(Qt::WA_TranslucentBackground);
  Image1->setPixmap(Emblem());
  Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  packetLabel_ = new PacketLabel(Panel1);
  packetLabel_->move(kLabel2Left, 56);
  Label2 = packetLabel_;
}

void TForm1::BuildPanel2() {
  Panel2 = MakePanel(Panel1);
  Panel2->setGeometry(112, 2, 160, 25);
  Panel2->setFont(NarrowFont(11));
  CheckBox1 = new QCheckBox(QStringLiteral("Automatické stahování"), Panel2);
  CheckBox1->setGeometry(5, 4, 132, 17);
  Label5 = MakeLabel(Panel2, QStringLiteral("Interval kontroly:"), {11, 25});
  Edit3 = MakeEdit(Panel2, QString::fromLatin1(kIntervalKey.absent), {93, 20, 28, 21}, 3);
  Label7 = MakeLabel(Panel2, QStringLiteral("minut."), {125, 25});
  for (QWidget* row : {static_cast<QWidget*>(Label5), static_cast<QWidget*>(Edit3),
                       static_cast<QWidget*>(Label7)}) {
    row->hide();
  }
}

void TForm1::SetTabOrder() {
  setTabOrder(CheckListBox1, Edit1);
  setTabOrder(Edit1, Edit2);
  setTabOrder(Edit2, ComboBox1);
  setTabOrder(ComboBox1, CheckBox1);
  setTabOrder(CheckBox1, Edit3);
}

void TForm1::Dispatch(const std::function<void()>& handler) {
  if (held_.HoldingNow()) {
    held_.RunOrHold([this, handler] { Dispatch(handler); });
    return;
  }
  try {
    handler();
  } catch (const std::exception& error) {
    Report(QString::fromUtf8(error.what()));
  }
  held_.RunHeld();  // a handler's end is a point too, the window's own
}

void TForm1::Report(const QString& message) {
  if (creating_) {
    pendingReports_.append(message);
  } else {
    dialogs_.ShowError(ErrorReportText(message));
  }
}

void TForm1::ConnectHandlers() {
  auto bind = [this](auto handler) {
    return [this, handler] { Dispatch([this, handler] { (this->*handler)(); }); };
  };
  connect(SpeedButton1, &QToolButton::clicked, this, bind(&TForm1::SpeedButton1Click));
  connect(SpeedButton2, &QToolButton::clicked, this, bind(&TForm1::SpeedButton2Click));
  connect(SpeedButton3, &QToolButton::clicked, this, bind(&TForm1::SpeedButton3Click));
  connect(SpeedButton4, &QToolButton::clicked, this, bind(&TForm1::SpeedButton4Click));
  connect(SpeedButton5, &QToolButton::clicked, this, bind(&TForm1::SpeedButton5Click));
  connect(ComboBox1, &QComboBox::editTextChanged, this, bind(&TForm1::ComboBox1Change));
  connect(CheckBox1, &QCheckBox::toggled, this, bind(&TForm1::CheckBox1Click));
  connect(Edit3, &QLineEdit::textChanged, this, bind(&TForm1::Edit3Change));
  connect(&Timer1, &SwitchTimer::Tick, this, bind(&TForm1::Timer1Timer));
  ConnectHistory();
  auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
  connect(help, &QShortcut::activated, this, bind(&TForm1::ShowGuide));
}

// A guide that cannot be written or opened goes to the error report, naming the file.
void TForm1::ShowGuide() { OpenGuide(GuideFile(), guideOpener_); }

// Each creation step runs even when one before it failed, so the window opens
// with as much of its state as could be read. The reports wait until both
// steps have run: an error report is a modal dialog whose event loop could
// otherwise let a timer tick add a name before the register is loaded.
void TForm1::FormCreate() {
  Dispatch([this] { ReadSettings(); });
  Dispatch([this] { State.Downloaded.Load(); });
  creating_ = false;
  for (const QString& message : std::exchange(pendingReports_, {})) Report(message);
}

void TForm1::closeEvent(QCloseEvent* event) {
  if (held_.HoldingNow()) {  // a close request waits for the next point, like any handler
    event->ignore();
    const bool quit = quitting_;  // a quit stays a quit, though the window hides on close
    held_.RunOrHold([this, quit] { quit ? Quit() : static_cast<void>(close()); });
    return;
  }
  if (!quitting_ && HidesInBackground()) {
    event->ignore();
    hide();  // automatic downloading goes on; the notification area brings the window back
    return;
  }
  quitting_ = false;
  try {
    FormClose();
    event->accept();
    emit Closed();
  } catch (const std::exception& error) {
    event->ignore();
    if (!isVisible() || isMinimized()) ComeForward();  // the report belongs to a window in view
    Report(QString::fromUtf8(error.what()));
  }
}

void TForm1::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange || !isMinimized() || !HidesInBackground()) return;
  // Hidden once the minimizing has finished, so the system does not show it again.
  QTimer::singleShot(0, this, [this] {
    if (isMinimized() && HidesInBackground()) hide();
  });
}

void TForm1::Quit() {
  quitting_ = true;
  close();
  quitting_ = false;
}

void TForm1::ComeForward() {
  setWindowState(windowState() & ~Qt::WindowMinimized);
  show();
  raise();
  activateWindow();
}

// Placed before its native window exists, the window is created where it stands: moved after,
// it would be moved on the screen, and told so, before its first picture. Where the system's
// frame is known only once the native window exists (Windows), the first show moves it by the
// frame.
void TForm1::setVisible(bool visible) {
  if (visible && !shownOnce_) MoveToScreenCentre();
  QWidget::setVisible(visible);
}

void TForm1::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!std::exchange(shownOnce_, true)) MoveToScreenCentre();
}

void TForm1::MoveToScreenCentre() {
  if (screen() == nullptr) return;
  QRect frame = frameGeometry();
  frame.moveCenter(screen()->availableGeometry().center());
  if (frame.topLeft() != pos()) move(frame.topLeft());
}

}  // namespace kavos
