/*
 * Show stores a number in pending_; Flush, called directly or by the 40 ms timer, writes it out
 * and sets pending_ back to -1.
 */
#include "ui/PacketLabel.h"

#include <QEvent>

namespace kavos {

PacketLabel::PacketLabel(QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
  // The window's own background colour, painted by the label itself.
  setBackgroundRole(QPalette::Button);
  setAutoFillBackground(true);
  setText(QStringLiteral("packet:0"));
  FixSize();
  timer_.setSingleShot(true);
  timer_.setInterval(40);
  connect(&timer_, &QTimer::timeout, this, &PacketLabel::Flush);
}

void PacketLabel::Show(int packet) {
  pending_ = packet;
  // If 5, 6 and 7 arrive within 40 ms, 5 shows at once and 7 when the timer ends; 6 is overwritten
  // in pending_.
  if (!timer_.isActive()) {
    Flush();
    timer_.start();
  }
}

void PacketLabel::Flush() {
  if (pending_ < 0) return;
  setText(QStringLiteral("packet:%1").arg(pending_));
  pending_ = -1;
}

// Room for the widest number, 65535, in the label's font.
void PacketLabel::FixSize() {
  const QString widest = QStringLiteral("packet:65535");
  const QMargins margins = contentsMargins();
  setFixedSize(
      fontMetrics().horizontalAdvance(widest) + margins.left() + margins.right() + 2 * margin(),
      sizeHint().height());
}

void PacketLabel::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  // The fixed size was measured in the old font, so it is computed again.
  if (event->type() == QEvent::FontChange) FixSize();
}

}  // namespace kavos
