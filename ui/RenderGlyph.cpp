// A build tool: draws an SVG file with Qt's own SVG renderer HEIGHT pixels high (the width
// follows the drawing's proportions), as GlyphSourceSvg.cpp would draw it at run time, and
// writes the picture's pixels to PIXELS as QImage holds them: premultiplied ARGB, one 32-bit
// word a pixel in this machine's byte order, row after row. The window then shows them without
// decoding anything; the build runs this tool only where it builds for the machine it runs on.
//
// Usage: kavos_render_glyph SVG HEIGHT PIXELS
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[]) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s SVG HEIGHT PIXELS\n", argv[0]);
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");  // no display at build time
  QGuiApplication application(argc, argv);
  QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
  const int height = std::atoi(argv[2]);
  if (!renderer.isValid() || height <= 0) {
    std::fprintf(stderr, "%s: cannot draw %s at height %s\n", argv[0], argv[1], argv[2]);
    return 1;
  }
  QSize size = renderer.defaultSize();
  size.scale(QSize(height * 64, height), Qt::KeepAspectRatio);
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  renderer.render(&painter);
  painter.end();
  QFile pixels(QString::fromLocal8Bit(argv[3]));
  const auto bytes = static_cast<qint64>(image.sizeInBytes());
  if (image.bytesPerLine() != image.width() * 4 || !pixels.open(QIODevice::WriteOnly) ||
      pixels.write(reinterpret_cast<const char*>(image.constBits()), bytes) != bytes ||
      !pixels.flush()) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[3]);
    return 1;
  }
  return 0;
}
