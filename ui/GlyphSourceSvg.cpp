#include <QSvgRenderer>

#include "ui/GlyphSource.h"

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

}  // namespace

// Qt's SVG icon engine renders the file afresh for every size and scaling asked for.
QIcon GlyphIcon(const char* name) { return QIcon(IconFile(name)); }

void DrawGlyph(QPainter& painter, const char* name, const QRectF& target) {
  QSvgRenderer(IconFile(name)).render(&painter, target);
}

}  // namespace kavos
