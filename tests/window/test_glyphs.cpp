// The glyphs and the emblem come from the resource: SVG files drawn by Qt's SVG support, or,
// where Qt has none (the Windows build), PNG files rendered from them at several sizes. Each
// must be found (a missing plugin or file leaves a button blank), and drawn anew, not blown
// up, for a larger size.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#if __has_include(<QSvgRenderer>)
#include <QSvgRenderer>
#endif

#include "ui/Glyphs.h"

namespace kavos::test {
namespace {

int OpaquePixels(const QImage& image, QRect area) {
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) count += qAlpha(image.pixel(x, y)) > 128;
  return count;
}

// Pixels in which two images of the same size differ.
int Differences(const QImage& a, const QImage& b) {
  int count = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) count += a.pixel(x, y) != b.pixel(x, y);
  return count;
}

TEST(Glyphs, EachIsDrawnFromItsSvgAtEverySize) {
  const struct {
    const char* name;
    QIcon icon;
  } glyphs[] = {{"read disk", ReadDiskGlyph()}, {"download", DownloadGlyph()},
                {"delete", DeleteGlyph()},      {"connection test", ConnectionTestGlyph()},
                {"folder", FolderGlyph()},      {"emblem", EmblemIcon()}};
  for (const auto& glyph : glyphs) {
    SCOPED_TRACE(glyph.name);
    const QImage small = glyph.icon.pixmap(QSize(16, 16)).toImage();
    const QImage large = glyph.icon.pixmap(QSize(64, 64)).toImage();
    ASSERT_FALSE(small.isNull());
    EXPECT_EQ(large.width(), 64);
    EXPECT_GT(OpaquePixels(small, small.rect()), 16 * 16 / 5);
    EXPECT_GT(OpaquePixels(large, large.rect()), 64 * 64 / 5);
    // Drawn afresh, not the small one's pixels blown up into blocks.
    const QImage blocks = small.scaled(64, 64, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                              .convertToFormat(large.format());
    EXPECT_GT(Differences(large, blocks), 64 * 64 / 10);
  }
}

TEST(Glyphs, EmblemFillsOnlyTheTopLeftOfItsPicture) {
  const QImage emblem = Emblem().toImage();
  const qreal scale = emblem.devicePixelRatio();
  EXPECT_EQ(emblem.size() / scale, QSize(110, 50));
  const int edge = static_cast<int>(51 * scale);
  EXPECT_GT(OpaquePixels(emblem, QRect(0, 0, edge, emblem.height())), edge * emblem.height() / 5);
  EXPECT_EQ(OpaquePixels(emblem, QRect(edge, 0, emblem.width() - edge, emblem.height())), 0);
}

// Channels of premultiplied pixels that differ by more than one step.
int Apart(const QImage& a, const QImage& b) {
  int count = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      for (int shift : {0, 8, 16, 24})
        count += std::abs(int((p >> shift) & 255) - int((q >> shift) & 255)) > 1;
    }
  }
  return count;
}

// The picture of ui/icons/FILE.svg drawn for `size` device pixels: the SVG file itself where Qt
// draws SVG, else the PNG file the build rendered from it at that height (none: a null image).
QImage Drawn(const char* file, QSize size) {
#if __has_include(<QSvgRenderer>)
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  QSvgRenderer(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(file))).render(&painter);
  painter.end();
  return image;
#else
  return QImage(QStringLiteral(":/icons/%1-%2.png").arg(QLatin1String(file)).arg(size.height()))
      .convertToFormat(QImage::Format_ARGB32_Premultiplied);
#endif
}

struct NamedGlyph {
  const char* file;
  QIcon icon;
};
std::vector<NamedGlyph> ButtonGlyphs() {
  return {{"read_disk", ReadDiskGlyph()},
          {"download", DownloadGlyph()},
          {"delete", DeleteGlyph()},
          {"connection_test", ConnectionTestGlyph()},
          {"folder", FolderGlyph()}};
}

// At the display scales Windows offers, each button's glyph (16 pixels at 100 %) and the
// window's icons (16 and 32) are drawn for their size in device pixels, not a larger picture
// scaled down: 20 pixels at 125 %, 24 at 150 %, 28 at 175 %, 32 at 200 %.
TEST(Glyphs, SharpAtEveryDisplayScale) {
  std::vector<NamedGlyph> glyphs = ButtonGlyphs();
#if !__has_include(<QSvgRenderer>)
  // The program's icon is square there (on Linux the desktop takes the installed icon's files).
  glyphs.push_back({"emblem_icon", EmblemIcon()});
#endif
  for (const qreal scale : {1.25, 1.5, 1.75, 2.0}) {
    for (const auto& glyph : glyphs) {
      for (const int side : {16, 32}) {
        SCOPED_TRACE(std::string(glyph.file) + " at " + std::to_string(side) + " and scale " +
                     std::to_string(scale));
        const int pixels = qRound(side * scale);
        const QImage shown = glyph.icon.pixmap(QSize(side, side), scale)
                                 .toImage()
                                 .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        ASSERT_EQ(shown.height(), pixels);
        const QImage expected = Drawn(glyph.file, shown.size());
        ASSERT_EQ(expected.size(), shown.size()) << "no picture drawn for " << pixels << " pixels";
        EXPECT_EQ(Apart(shown, expected), 0);
      }
    }
  }
}

#if __has_include(<QSvgRenderer>)
// Where Qt draws SVG, the pictures the window opens with come from the build, pre-rendered from
// the SVG files: each must look as its SVG file drawn at that size, so the glyphs look the same
// at every screen scale.
TEST(Glyphs, PictureAtTheWindowsOwnSizesIsItsSvgDrawnAtThatSize) {
  const auto drawn = Drawn;
  const auto apart = Apart;
  for (const auto& glyph : ButtonGlyphs()) {
    for (int side : {16, 32}) {
      SCOPED_TRACE(std::string(glyph.file) + " at " + std::to_string(side));
      const QImage shown = glyph.icon.pixmap(QSize(side, side), 1.0)
                               .toImage()
                               .convertToFormat(QImage::Format_ARGB32_Premultiplied);
      ASSERT_EQ(shown.size(), QSize(side, side));
      EXPECT_EQ(apart(shown, drawn(glyph.file, shown.size())), 0);
    }
  }
  const QImage emblem = Emblem().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const qreal scale = emblem.devicePixelRatio();
  const QSize emblemPixels = (QSizeF(51, 50) * scale).toSize();
  EXPECT_EQ(apart(emblem.copy(QRect(QPoint(0, 0), emblemPixels)), drawn("emblem", emblemPixels)),
            0);
}
#endif

}  // namespace
}  // namespace kavos::test
