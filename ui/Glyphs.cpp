#include "ui/Glyphs.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

// The resource lives in a static library: registering it by name keeps the
// linker from leaving it out. Q_INIT_RESOURCE must be used outside a namespace.
static void RegisterIconResource() { Q_INIT_RESOURCE(icons); }

namespace kavos {
namespace {

QString IconFile(const char* name) {
  static const bool registered = (RegisterIconResource(), true);
  (void)registered;
  return QStringLiteral(":/icons/") + QLatin1String(name) + QStringLiteral(".svg");
}

// Qt's SVG icon engine renders the file afresh for every size and scaling asked for.
QIcon SvgIcon(const char* name) { return QIcon(IconFile(name)); }

}  // namespace

QIcon ReadDiskGlyph() { return SvgIcon("read_disk"); }
QIcon DownloadGlyph() { return SvgIcon("download"); }
QIcon DeleteGlyph() { return SvgIcon("delete"); }
QIcon ConnectionTestGlyph() { return SvgIcon("connection_test"); }
QIcon FolderGlyph() { return SvgIcon("folder"); }
QIcon EmblemIcon() { return SvgIcon("emblem"); }

QPixmap Emblem() {
  const QSize picture(110, 50);
  const QRectF emblem(0, 0, 51, 50);
  const qreal scale = qGuiApp != nullptr ? qGuiApp->devicePixelRatio() : 1.0;
  QImage image(picture * scale, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(scale);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  QSvgRenderer(IconFile("emblem")).render(&painter, emblem);
  painter.end();
  return QPixmap::fromImage(image);
}

}  // namespace kavos
