// The glyphs and the emblem come from the resource: SVG files drawn by Qt's SVG support, or,
// where Qt has none (the Windows build), PNG files rendered from them at several sizes. Each
// must be found (a missing plugin or file leaves a button blank), and drawn anew, not blown
// up, for a larger size.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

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

}  // namespace
}  // namespace kavos::test
