/*
 * Draws the icon anew at each listed size, so line widths suit small images instead of being
 * scaled down with them. The emblem goes down first and, unless the state is idle, the badge is
 * painted over it.
 */
#include "ui/TrayGlyphs.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include "ui/GlyphSource.h"

namespace kavos {
namespace {

// 16 to 32 pixels at 100 %, and up to 64 at 200 %.
constexpr int kSizes[] = {16, 20, 22, 24, 32, 40, 44, 48, 64};

void DrawBadge(QPainter& painter, TrayState state, int size) {
  const qreal diameter = size * 0.56;
  // The badge fills the bottom right corner: at size 16 it is 8.96 wide and starts at 7.04.
  const QRectF badge(size - diameter, size - diameter, diameter, diameter);
  painter.setPen(QPen(Qt::white, qMax(1.0, size / 16.0)));
  painter.setBrush(state == TrayState::kRunning ? QColor(0x1e, 0x6f, 0xd9)
                                                : QColor(0xd0, 0x21, 0x21));
  painter.drawEllipse(badge.adjusted(0.5, 0.5, -0.5, -0.5));
  const QPointF c = badge.center();
  const qreal r = diameter / 2;
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::white);
  if (state == TrayState::kRunning) {  // an arrow pointing down
    QPainterPath arrow;
    arrow.moveTo(c.x() - r * 0.16, c.y() - r * 0.6);
    arrow.lineTo(c.x() + r * 0.16, c.y() - r * 0.6);
    arrow.lineTo(c.x() + r * 0.16, c.y());
    arrow.lineTo(c.x() + r * 0.45, c.y());
    arrow.lineTo(c.x(), c.y() + r * 0.6);
    arrow.lineTo(c.x() - r * 0.45, c.y());
    arrow.lineTo(c.x() - r * 0.16, c.y());
    arrow.closeSubpath();
    painter.drawPath(arrow);
  } else {  // an exclamation mark
    // The bar ends 0.18 r below the centre and the dot starts at 0.3 r, which keeps a gap between
    // them.
    painter.drawRect(QRectF(c.x() - r * 0.14, c.y() - r * 0.62, r * 0.28, r * 0.8));
    painter.drawEllipse(QRectF(c.x() - r * 0.16, c.y() + r * 0.3, r * 0.32, r * 0.32));
  }
}

}  // namespace

QIcon TrayGlyph(TrayState state) {
  QIcon icon;
  for (int size : kSizes) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    DrawGlyph(painter, "emblem", QRectF(0, 0, size, size));
    if (state != TrayState::kIdle) DrawBadge(painter, state, size);
    // Painting ends before the image is converted; the painter itself lives on to the end of the
    // loop body.
    painter.end();
    icon.addPixmap(QPixmap::fromImage(image));
  }
  return icon;
}

}  // namespace kavos
