#include <QImage>

#include "ui/GlyphSource.h"

// The resource lives in a static library: registering it by name keeps the
// linker from leaving it out. Q_INIT_RESOURCE must be used outside a namespace.
static void RegisterIconResource() { Q_INIT_RESOURCE(glyph_pngs); }

namespace kavos {
namespace {

// The heights rendered at build time (ui/CMakeLists.txt renders the same list).
constexpr int kRenderedHeights[] = {16, 24, 32, 48, 64, 128, 256};

QString RenderedFile(const char* name, int height) {
  static const bool registered = (RegisterIconResource(), true);
  (void)registered;
  return QStringLiteral(":/icons/%1-%2.png").arg(QLatin1String(name)).arg(height);
}

}  // namespace

// Each rendered height is one of the icon's sizes; Qt picks the nearest one that is not
// smaller than what is asked for and scales it down.
QIcon GlyphIcon(const char* name) {
  QIcon icon;
  for (const int height : kRenderedHeights) icon.addFile(RenderedFile(name, height));
  return icon;
}

void DrawGlyph(QPainter& painter, const char* name, const QRectF& target) {
  const qreal needed = target.height() * painter.device()->devicePixelRatioF();
  int height = kRenderedHeights[std::size(kRenderedHeights) - 1];
  for (const int rendered : kRenderedHeights) {
    if (rendered >= needed) {
      height = rendered;
      break;
    }
  }
  const QImage image(RenderedFile(name, height));
  painter.save();
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(target, image);
  painter.restore();
}

}  // namespace kavos
