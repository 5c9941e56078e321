// A notification-area tooltip's text as the area shows it: Windows as plain text; on Linux as
// markup when it looks like markup, as Qt's tooltips and StatusNotifier hosts read it (its line
// separators read as line ends).
#pragma once

#include <QString>
#include <QTextDocument>

namespace kavos::test {

inline QString ShownToolTip(const QString& tip) {
#ifdef _WIN32
  return tip;
#endif
  if (!Qt::mightBeRichText(tip)) return tip;
  QTextDocument document;
  document.setHtml(tip);
  return document.toPlainText().replace(QChar(0x2028), '\n');
}

}  // namespace kavos::test
