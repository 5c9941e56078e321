// The status line: a status bar that shows one line of text, replaced whole by
// every operation. The text is often the device's own, so it is shown as plain
// text: a label left to guess would render text that looks like markup.
//
// The line's size is fixed by the window, so a new text cannot change the
// label's size either: the label keeps the size the status bar's layout gave
// it, and a new text repaints the label without laying the status bar out anew.
#pragma once

#include <QLabel>
#include <QStatusBar>

namespace kavos {

class StatusLine : public QStatusBar {
  Q_OBJECT

 public:
  explicit StatusLine(QWidget* parent = nullptr);

  void SetText(const QString& text) { text_->setText(text); }
  QString Text() const { return text_->text(); }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QLabel* text_;
};

}  // namespace kavos
