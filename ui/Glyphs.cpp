/*
 * Gives each glyph its picture's name and paints the emblem into a larger transparent pixmap.
 */
#include "ui/Glyphs.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "ui/GlyphSource.h"

namespace kavos {

QIcon ReadDiskGlyph() { return GlyphIcon("read_disk"); }
QIcon DownloadGlyph() { return GlyphIcon("download"); }
QIcon DeleteGlyph() { return GlyphIcon("delete"); }
QIcon ConnectionTestGlyph() { return GlyphIcon("connection_test"); }
QIcon FolderGlyph() { return GlyphIcon("folder"); }
QIcon EmblemIcon() { return EmblemIconPictures(); }

QPixmap Emblem() {
  const QSize picture(110, 50);
  const QRectF emblem(0, 0, 51, 50);
  const qreal scale = qGuiApp != nullptr ? qGuiApp->devicePixelRatio() : 1.0;
  // At scale 2 this is 220 x 100 device pixels, while the painter still works in 110 x 50 units.
  QImage image(picture * scale, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(scale);
  // A new QImage holds uninitialised pixels, so they are cleared before painting.
  image.fill(Qt::transparent);
  QPainter painter(&image);
  DrawGlyph(painter, "emblem", emblem);
  painter.end();
  return QPixmap::fromImage(image);
}

}  // namespace kavos
