// The status line: a status bar that shows one line of text, replaced whole by
// every operation, and beside it, for a failure, its cause. The text is often the
// device's own, so it is shown as plain text: a label left to guess would render
// text that looks like markup.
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

  // Replaces the text; the cause said of the one before goes with it.
  void SetText(const QString& text);
  QString Text() const { return text_->text(); }

  // Says why the text stands there (a failure's cause), beside it: in the tooltip and the
  // accessible description, as "text: cause", plain. The text itself stays as it is.
  void SetCause(const QString& cause);
  QString Cause() const { return cause_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ShowCause();

  QLabel* text_;
  QString cause_;
};

}  // namespace kavos
