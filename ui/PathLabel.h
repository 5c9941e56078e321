// A label for a path, or a text that ends in one (a failure's cause), that may be
// longer than its place. It sizes itself to its text up to its maximum width,
// like any label; a longer path is shortened in the middle on the screen
// ("/home/…/downloads/"), keeping its start and its end, while text(), the
// accessible name and the tooltip keep it whole.
#pragma once

#include <QLabel>

namespace kavos {

class PathLabel : public QLabel {
  Q_OBJECT

 public:
  explicit PathLabel(const QString& text, QWidget* parent = nullptr);

  // The text as painted: text(), shortened in the middle to the label's width.
  QString ShownText() const;
  // What the tooltip is given: text(), escaped where the tooltip would read it as markup.
  QString ToolTipText() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  // A tooltip request shows the whole path.
  bool event(QEvent* event) override;
};

}  // namespace kavos
