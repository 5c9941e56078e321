// The status line: a status bar that shows one line of text, replaced whole by
// every operation, and beside it, for a failure, its cause. The text is often the
// device's own, so it is shown as plain text: a label left to guess would render
// text that looks like markup.
//
// The line's size is fixed by the window, so a new text cannot change the
// label's size either: the label keeps the size the status bar's layout gave
// it, and a new text repaints the label without laying the status bar out anew.
// The cause's part is no item of the bar's layout either: it stands over the
// room right of the text, so showing and hiding it lays nothing out anew.
#pragma once

#include <QLabel>
#include <QStatusBar>

namespace kavos {

class PathLabel;

class StatusLine : public QStatusBar {
  Q_OBJECT

 public:
  explicit StatusLine(QWidget* parent = nullptr);

  // Replaces the text; the cause said of the one before goes with it.
  void SetText(const QString& text);
  QString Text() const { return text_->text(); }

  // Says why the text stands there (a failure's cause), beside it: in a part of its own right
  // of the text, plain, shortened in the middle to fit and whole in its tooltip and accessible
  // name; and in the text's tooltip and accessible description, as "text: cause". The text
  // itself stays as it is.
  void SetCause(const QString& cause);
  QString Cause() const { return cause_; }

  // For tests alone: the cause's part, hidden while there is no cause.
  const PathLabel& CausePartForTests() const { return *causePart_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ShowCause();
  void PlaceCausePart();

  QLabel* text_;
  PathLabel* causePart_;
  QString cause_;
};

}  // namespace kavos
