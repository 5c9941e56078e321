// The status line: a status bar that shows one line of text, replaced whole by
// every operation. The text is often the device's own, so it is shown as plain
// text: a label left to guess would render text that looks like markup.
#pragma once

#include <QLabel>
#include <QStatusBar>

namespace kavos {

class StatusLine : public QStatusBar {
  Q_OBJECT

 public:
  explicit StatusLine(QWidget* parent = nullptr) : QStatusBar(parent), text_(new QLabel(this)) {
    setSizeGripEnabled(false);
    text_->setTextFormat(Qt::PlainText);
    addWidget(text_, 1);
  }

  void SetText(const QString& text) { text_->setText(text); }
  QString Text() const { return text_->text(); }

 private:
  QLabel* text_;
};

}  // namespace kavos
