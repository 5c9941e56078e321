#pragma once

#include <QPixmap>

namespace kavos {

// 16 x 16 button glyphs in a 16-colour style: solid colours, crisp pixel edges (no antialiasing),
// on a transparent background (the classic glyphs' white is their transparent colour).
QPixmap ReadDiskGlyph();        // four blue arrows arranged in a ring (refresh / reload)
QPixmap DownloadGlyph();        // a grey storage card with a red lamp, and a black arrow bending down into a yellow folder
QPixmap DeleteGlyph();          // a shredder: a grey machine with a red body and strips coming out below
QPixmap ConnectionTestGlyph();  // two traffic lights side by side, the left one showing red, the right one green
QPixmap FolderGlyph();          // a yellow folder

// The decorative emblem of the window: a 110 x 50 transparent picture with a 51 x 50 icon with
// an alpha channel (soft, antialiased edges) at its top left - a stylised disk with a wireless
// wave symbol - and nothing else (the rest transparent).
QPixmap Emblem();

}  // namespace kavos
