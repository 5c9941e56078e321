/*
 * Builds fonts from ordered family lists, which Qt searches when it resolves the font.
 */
#include "ui/Fonts.h"

#include <QStringList>

namespace kavos {
namespace {

QFont FirstInstalled(const QStringList& families, int pixelSize) {
  QFont font;
  font.setFamilies(families);
  // The hint steers Qt's choice only when none of the listed families is found.
  font.setStyleHint(QFont::SansSerif);
  // Pixels rather than points, so the screen's logical DPI does not change the size.
  font.setPixelSize(pixelSize);
  return font;
}

}  // namespace

QFont WindowFont(int pixelSize) {
  return FirstInstalled({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                         QStringLiteral("Arimo"), QStringLiteral("Arial")},
                        pixelSize);
}

QFont NarrowFont(int pixelSize) {
  return FirstInstalled({QStringLiteral("Liberation Sans Narrow"), QStringLiteral("Arial Narrow"),
                         QStringLiteral("DejaVu Sans Condensed")},
                        pixelSize);
}

}  // namespace kavos
