#include <QIconEngine>
#include <QPaintDevice>
#include <QResource>
#include <QSvgRenderer>
#include <cmath>
#include <optional>

#include "ui/GlyphSource.h"

// The resources live in a static library: registering them by name keeps the
// linker from leaving them out. Q_INIT_RESOURCE must be used outside a namespace.
static void RegisterIconResources() {
  Q_INIT_RESOURCE(icons);
#ifdef KAVOS_PRERENDERED_GLYPHS
  Q_INIT_RESOURCE(prerendered_glyphs);
#endif
}

namespace kavos {
namespace {

void EnsureResources() {
  static const bool registered = (RegisterIconResources(), true);
  (void)registered;
}

QString IconFile(const QString& name) {
  EnsureResources();
  return QStringLiteral(":/icons/") + name + QStringLiteral(".svg");
}

// The picture of `name` that the build rendered from its SVG file at exactly
// `height` device pixels (the sizes the window draws at screen scales 1 and 2),
// if there is one. The build keeps its bare pixels (RenderGlyph.cpp), uncompressed: the picture
// is those bytes in the program itself, with no image decoded and no image plugin looked up.
std::optional<QImage> Prerendered(const QString& name, int height) {
  EnsureResources();
  const QResource resource(QStringLiteral(":/prerendered/%1-%2.argb").arg(name).arg(height));
  if (!resource.isValid() || height <= 0) return std::nullopt;
  const QByteArray pixels = resource.uncompressedData();
  const qsizetype rowBytes = pixels.size() / height;
  if (rowBytes <= 0 || rowBytes % 4 != 0 || rowBytes * height != pixels.size()) return std::nullopt;
  const QImage picture(reinterpret_cast<const uchar*>(pixels.constData()),
                       static_cast<int>(rowBytes / 4), height, rowBytes,
                       QImage::Format_ARGB32_Premultiplied);
  // Uncompressed, the bytes are the program's own for as long as it runs; anything else is a
  // copy that ends here.
  if (resource.compressionAlgorithm() == QResource::NoCompression) return picture;
  return picture.copy();
}

// A glyph's icon: its pre-rendered picture where one has the size asked for,
// its SVG file drawn by Qt's SVG icon engine (made when first needed) for any
// other size, and for the disabled and selected looks, which the style derives.
class GlyphIconEngine : public QIconEngine {
 public:
  explicit GlyphIconEngine(QString name) : name_(std::move(name)) {}

  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    if ((mode == QIcon::Normal || mode == QIcon::Active) && size.width() == size.height()) {
      if (std::optional<QImage> ready = Prerendered(name_, size.height())) {
        return QPixmap::fromImage(*ready);
      }
    }
    return Svg().pixmap(size, mode, state);
  }

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    const qreal scale = painter->device()->devicePixelRatioF();
    QPixmap picture = pixmap(rect.size() * scale, mode, state);
    picture.setDevicePixelRatio(scale);
    painter->drawPixmap(rect.topLeft(), picture);
  }

  // As Qt's SVG icon engine: the size of the picture it gives for `size`.
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return pixmap(size, mode, state).size();
  }

  QIconEngine* clone() const override { return new GlyphIconEngine(name_); }
  QString key() const override { return QStringLiteral("kavos-glyph"); }

 private:
  QIcon& Svg() {
    if (svg_.isNull()) svg_ = QIcon(IconFile(name_));
    return svg_;
  }

  QString name_;
  QIcon svg_;
};

}  // namespace

QIcon GlyphIcon(const char* name) { return QIcon(new GlyphIconEngine(QLatin1String(name))); }

QIcon EmblemIconPictures() { return GlyphIcon("emblem"); }

// A pre-rendered picture is drawn pixel for pixel where the target covers
// exactly its device pixels; any other target gets the SVG file drawn afresh.
void DrawGlyph(QPainter& painter, const char* name, const QRectF& target) {
  const qreal scale = painter.device()->devicePixelRatioF();
  const QSizeF pixels = target.size() * scale;
  const bool whole =
      painter.transform().isIdentity() && pixels.height() == std::round(pixels.height());
  if (whole) {
    if (std::optional<QImage> ready = Prerendered(QLatin1String(name), qRound(pixels.height()));
        ready && ready->width() == qRound(pixels.width())) {
      ready->setDevicePixelRatio(scale);
      painter.drawImage(target.topLeft(), *ready);
      return;
    }
  }
  QSvgRenderer(IconFile(QLatin1String(name))).render(&painter, target);
}

}  // namespace kavos
