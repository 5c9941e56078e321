#include <QImage>

#include "ui/GlyphSource.h"

// The resource lives in a static library: registering it by name keeps the
// linker from leaving it out. Q_INIT_RESOURCE must be used outside a namespace.
static void RegisterIconResource() { Q_INIT_RESOURCE(glyph_pngs); }

namespace kavos {
namespace {

// The heights rendered at build time, in ascending order (ui/CMakeLists.txt renders them).
constexpr int kRenderedHeights[] = {KAVOS_GLYPH_HEIGHTS};

QString RenderedFile(const char* name, int height) {
  static const bool registered = (RegisterIconResource(), true);
  (void)registered;
  return QStringLiteral(":/icons/%1-%2.png").arg(QLatin1String(name)).arg(height);
}

}  // namespace

// Each rendered height is one of the icon's sizes; Qt takes the one asked for where there is
// one, else the nearest larger one, scaled down.
QIcon GlyphIcon(const char* name) {
  QIcon icon;
  for (const int height : kRenderedHeights) icon.addFile(RenderedFile(name, height));
  return icon;
}

QIcon EmblemIconPictures() { return GlyphIcon("emblem_icon"); }

void DrawGlyph(QPainter& painter, const char* name, const QRectF& target) {
  const qreal needed = target.height() * painter.device()->devicePixelRatioF();
  int height = kRenderedHeights[std::size(kRenderedHeights) - 1];
  for (const int rendered : kRenderedHeights) {
    if (rendered >= needed) {
      height = rendered;
      break;
    }
  }
  QImage image(RenderedFile(name, height));
  // Within a pixel of the target (the emblem's 62.5 pixels at 125 %), the picture is drawn pixel
  // for pixel: scaled by so little it would only blur.
  if (painter.transform().isIdentity() && height - needed < 1) {
    image.setDevicePixelRatio(painter.device()->devicePixelRatioF());
    painter.drawImage(target.topLeft(), image);
    return;
  }
  painter.save();
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(target, image);
  painter.restore();
}

}  // namespace kavos
