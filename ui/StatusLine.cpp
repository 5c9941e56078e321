#include "ui/StatusLine.h"

#include <QLayout>

namespace kavos {

StatusLine::StatusLine(QWidget* parent) : QStatusBar(parent), text_(new QLabel(this)) {
  setSizeGripEnabled(false);
  text_->setTextFormat(Qt::PlainText);
  addWidget(text_, 1);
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
