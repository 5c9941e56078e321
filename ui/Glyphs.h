// The buttons' glyphs and the window's emblem, drawn from the SVG files in
// ui/icons/ (see GlyphSource.h), so that they stay sharp at any size and any
// screen scaling. The glyphs keep the classic 16 x 16 motifs.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace kavos {

QIcon ReadDiskGlyph();  // four blue arrows arranged in a ring (refresh / reload)
QIcon DownloadGlyph();  // a grey storage card with a red lamp, and a black arrow bending down into
                        // a yellow folder
QIcon DeleteGlyph();    // a shredder: a grey machine with a red body and strips coming out below
QIcon ConnectionTestGlyph();  // two traffic lights side by side, the left one showing red, the
                              // right one green
QIcon FolderGlyph();          // a yellow folder

// The decorative emblem of the window: a 110 x 50 transparent picture with the
// 51 x 50 emblem (a disk below a wireless symbol) at its top left and nothing
// else. Rendered for the highest scaling of the screens present, so it is
// sharp there. Needs a running QGuiApplication.
QPixmap Emblem();

// The emblem alone, as the window's and the program's icon.
QIcon EmblemIcon();

}  // namespace kavos
