// The window's faces. Its sizes were made for MS Sans Serif, a Windows bitmap
// face; where it is missing, Liberation Sans (Arial's metrics, within three
// pixels of MS Sans Serif in every caption of the window) stands in for it at
// the same pixel sizes. The fields and the automatic-download panel use the
// narrow cut of the same design: their rooms were cut to MS Sans Serif's
// narrower glyphs, and Arial's widths overrun them (a five-digit port, the
// check box caption, "Interval kontroly:").
//
// Each face names a list of families; the first one installed is used, then
// the platform's sans serif, so a machine without the Liberation fonts still
// shows every text (scripts/setup.sh installs them).
#pragma once

#include <QFont>

namespace kavos {

// The window's face: MS Sans Serif, else Liberation Sans or another
// Arial-metric face, `pixelSize` pixels high.
QFont WindowFont(int pixelSize);

// The narrow face of the fields: Liberation Sans Narrow or another
// Arial Narrow-metric face, else a condensed sans, `pixelSize` pixels high.
QFont NarrowFont(int pixelSize);

// While it lives, the application's default font is `font`. A line edit lays out its empty
// text in the application's font before it takes its own: with the window's font there, the
// window makes its controls without loading a face it never shows.
class DefaultFontWhileBuilding {
 public:
  explicit DefaultFontWhileBuilding(const QFont& font);
  ~DefaultFontWhileBuilding();
  DefaultFontWhileBuilding(const DefaultFontWhileBuilding&) = delete;
  DefaultFontWhileBuilding& operator=(const DefaultFontWhileBuilding&) = delete;

 private:
  QFont saved_;
};

}  // namespace kavos
