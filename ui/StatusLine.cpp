#include "ui/StatusLine.h"

#include <QLayout>
#include <QTextDocument>

namespace kavos {

StatusLine::StatusLine(QWidget* parent) : QStatusBar(parent), text_(new QLabel(this)) {
  setSizeGripEnabled(false);
  text_->setTextFormat(Qt::PlainText);
  addWidget(text_, 1);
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
}

// The layout places the label for the line's new size; the label then keeps
// that size until the next resize of the line.
void StatusLine::resizeEvent(QResizeEvent* event) {
  QStatusBar::resizeEvent(event);
  text_->setMinimumSize(0, 0);
  text_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  layout()->activate();
  text_->setFixedSize(text_->size());
}

}  // namespace kavos
