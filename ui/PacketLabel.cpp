#include "ui/PacketLabel.h"

#include <QEvent>

namespace kavos {

PacketLabel::PacketLabel(QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
  // The window's own background colour, painted by the label itself.
  setBackgroundRole(QPalette::Button);
  setAutoFillBackground(true);
  Show(0);
  FixSize();
}

// Room for the widest number, 65535, in the label's font.
void PacketLabel::FixSize() {
  const QString widest = QStringLiteral("packet:65535");
  const QMargins margins = contentsMargins();
  setFixedSize(fontMetrics().horizontalAdvance(widest) + margins.left() + margins.right() +
                   2 * margin(),
               sizeHint().height());
}

void PacketLabel::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  if (event->type() == QEvent::FontChange) FixSize();
}

}  // namespace kavos
