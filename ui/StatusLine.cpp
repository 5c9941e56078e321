#include "ui/StatusLine.h"

#include <QLayout>
#include <QTextDocument>
#include <algorithm>

#include "ui/PathLabel.h"

namespace kavos {
namespace {

constexpr int kCauseGap = 6;  // between the text's end and the cause's part
// The cause's part takes at least this share of the line, over the end of a longer text.
constexpr int kCauseLeastShareDivisor = 3;

}  // namespace

StatusLine::StatusLine(QWidget* parent)
    : QStatusBar(parent), text_(new QLabel(this)), causePart_(new PathLabel(QString(), this)) {
  setSizeGripEnabled(false);
  text_->setTextFormat(Qt::PlainText);
  addWidget(text_, 1);
  // A sunken panel, as a status bar's parts are; it paints its own background, so a longer
  // text ends under it.
  causePart_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  causePart_->setBackgroundRole(QPalette::Button);
  causePart_->setAutoFillBackground(true);
  causePart_->setAccessibleDescription(QStringLiteral("příčina chyby"));
  causePart_->hide();
}

void StatusLine::SetText(const QString& text) {
  text_->setText(text);
  if (cause_.isEmpty()) return;
  cause_.clear();
  ShowCause();
}

void StatusLine::SetCause(const QString& cause) {
  cause_ = cause;
  ShowCause();
}

// The tooltip goes to the label and the bar alike, so it shows wherever the pointer rests on
// the line; a screen reader reads the label's description after its text.
void StatusLine::ShowCause() {
  const QString said = cause_.isEmpty() ? QString() : Text() + QStringLiteral(": ") + cause_;
  const QString tip =
      said.isEmpty() ? QString() : Qt::convertFromPlainText(said, Qt::WhiteSpaceNormal);
  text_->setToolTip(tip);
  setToolTip(tip);
  text_->setAccessibleDescription(said);
  causePart_->setText(cause_);
  if (cause_.isEmpty()) {
    causePart_->hide();
    return;
  }
  PlaceCausePart();
  causePart_->show();
}

// Right of the text, to the line's end; over the end of a text that leaves it too little room.
void StatusLine::PlaceCausePart() {
  const QRect text = text_->geometry();
  const int textEnd = text.left() + text_->contentsRect().left() +
                      text_->fontMetrics().horizontalAdvance(Text()) + kCauseGap;
  const int right = text.right();
  const int left = std::min(textEnd, right + 1 - width() / kCauseLeastShareDivisor);
  causePart_->setGeometry(left, 0, right + 1 - left, height());
}

// The layout places the label for the line's new size; the label then keeps
// that size until the next resize of the line.
void StatusLine::resizeEvent(QResizeEvent* event) {
  QStatusBar::resizeEvent(event);
  text_->setMinimumSize(0, 0);
  text_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  layout()->activate();
  text_->setFixedSize(text_->size());
  if (!cause_.isEmpty()) PlaceCausePart();
}

}  // namespace kavos
