#include "ui/Fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QStringList>

namespace kavos {
namespace {

// The first of `families` that is installed, alone, or all of them when none is: a font that
// names only a family that is there makes Qt look up no substitutes for those that are not
// (a third of the time the window's first fonts took).
QStringList FirstInstalledFamily(const QStringList& families) {
  const QStringList installed = QFontDatabase::families();
  for (const QString& family : families) {
    if (installed.contains(family, Qt::CaseInsensitive)) return {family};
  }
  return families;
}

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
  static const QStringList families =
      FirstInstalledFamily({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                            QStringLiteral("Arimo"), QStringLiteral("Arial")});
  return FirstInstalled(families, pixelSize);
}

QFont NarrowFont(int pixelSize) {
  static const QStringList families = FirstInstalledFamily(
      {QStringLiteral("Liberation Sans Narrow"), QStringLiteral("Arial Narrow"),
       QStringLiteral("DejaVu Sans Condensed")});
  return FirstInstalled(families, pixelSize);
}

DefaultFontWhileBuilding::DefaultFontWhileBuilding(const QFont& font)
    : saved_(QApplication::font()) {
  QApplication::setFont(font);
}

// Widgets with a font of their own, or one from their parents, keep it; dialogs made later take
// the desktop's default font again.
DefaultFontWhileBuilding::~DefaultFontWhileBuilding() { QApplication::setFont(saved_); }

}  // namespace kavos
