#include "ui/PathLabel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QTextDocument>
#include <QToolTip>

namespace kavos {

PathLabel::PathLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
  // A path is never markup, whatever characters it holds.
  setTextFormat(Qt::PlainText);
}

QString PathLabel::ShownText() const {
  const QFontMetrics metrics = fontMetrics();
  const int room = contentsRect().width();
  QString shown = metrics.elidedText(text(), Qt::ElideMiddle, room);
  // A glyph may reach past its advance (the last slash does); keep it whole.
  const int overhang = metrics.boundingRect(shown).right() + 1 - room;
  if (overhang > 0) shown = metrics.elidedText(text(), Qt::ElideMiddle, room - overhang);
  return shown;
}

void PathLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  drawFrame(&painter);
  style()->drawItemText(&painter, contentsRect(),
                        QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                        isEnabled(), ShownText(), foregroundRole());
}

// A tooltip has no switch for plain text: it renders any text that looks like
// markup. Such a path goes to it escaped, so it shows as the characters it holds.
QString PathLabel::ToolTipText() const {
  if (!Qt::mightBeRichText(text())) return text();
  return Qt::convertFromPlainText(text(), Qt::WhiteSpaceNoWrap);
}

bool PathLabel::event(QEvent* event) {
  if (event->type() != QEvent::ToolTip) return QLabel::event(event);
  QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), ToolTipText(), this);
  return true;
}

}  // namespace kavos
