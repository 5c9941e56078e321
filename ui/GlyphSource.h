// Where the glyphs' pictures come from: the SVG files of ui/icons/ themselves where Qt can draw
// SVG, or PNG files rendered from them at build time where Qt has no SVG module (the Windows
// build). Both come from one resource, so the glyphs look the same on every platform.
#pragma once

#include <QIcon>
#include <QPainter>
#include <QRectF>

namespace kavos {

// The icon of ui/icons/NAME.svg, sharp at every size it is asked for.
QIcon GlyphIcon(const char* name);

// The emblem as the program's icon: on a square, so that every square size asked for is one
// picture, where the build renders the pictures (PNG); the emblem's SVG, drawn at any size, where
// Qt draws SVG.
QIcon EmblemIconPictures();

// Draws ui/icons/NAME.svg into `target` of `painter`.
void DrawGlyph(QPainter& painter, const char* name, const QRectF& target);

}  // namespace kavos
