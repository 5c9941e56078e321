#include "ui/Glyphs.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

namespace kavos {
namespace {

// The 16 colours of the classic VGA palette; the glyphs use nothing else.
enum Vga : QRgb {
    Black = 0xff000000u,
    Maroon = 0xff800000u,
    Green = 0xff008000u,
    Olive = 0xff808000u,
    Navy = 0xff000080u,
    Purple = 0xff800080u,
    Teal = 0xff008080u,
    Silver = 0xffc0c0c0u,
    Grey = 0xff808080u,
    Red = 0xffff0000u,
    Lime = 0xff00ff00u,
    Yellow = 0xffffff00u,
    Blue = 0xff0000ffu,
    Fuchsia = 0xffff00ffu,
    Aqua = 0xff00ffffu,
    White = 0xffffffffu,
};

// Pixel helpers: every coordinate is a whole pixel and every end point is inclusive.
void box(QPainter& p, int x, int y, int w, int h, QRgb c) { p.fillRect(x, y, w, h, QColor(c)); }
void dot(QPainter& p, int x, int y, QRgb c) { box(p, x, y, 1, 1, c); }
void hline(QPainter& p, int x0, int x1, int y, QRgb c) { box(p, x0, y, x1 - x0 + 1, 1, c); }
void vline(QPainter& p, int x, int y0, int y1, QRgb c) { box(p, x, y0, 1, y1 - y0 + 1, c); }

// A filled box with a one-pixel edge of another colour.
void frame(QPainter& p, int x, int y, int w, int h, QRgb edge, QRgb fill) {
    box(p, x, y, w, h, edge);
    box(p, x + 1, y + 1, w - 2, h - 2, fill);
}

// A closed yellow folder: a tab at the top left over a body with a black edge and an olive shadow.
void folder(QPainter& p, int x, int y, int w, int h) {
    hline(p, x + 1, x + 5, y, Black);
    dot(p, x, y + 1, Black);
    dot(p, x + 6, y + 1, Black);
    hline(p, x + 1, x + 5, y + 1, Yellow);
    frame(p, x, y + 2, w, h - 2, Black, Yellow);
    hline(p, x + 1, x + 5, y + 2, Yellow);
    hline(p, x + 1, x + w - 2, y + h - 2, Olive);
    vline(p, x + w - 2, y + 3, y + h - 2, Olive);
}

// A traffic light: a grey housing with a black edge and three round lamps, top to bottom.
void trafficLight(QPainter& p, int x, QRgb top, QRgb middle, QRgb bottom) {
    frame(p, x, 0, 6, 16, Black, Grey);
    const QRgb lamps[] = {top, middle, bottom};
    for (int i = 0; i < 3; ++i) {
        const int y = 1 + 5 * i;
        box(p, x + 2, y, 2, 4, lamps[i]);
        box(p, x + 1, y + 1, 4, 2, lamps[i]);
    }
}

// Paints a 16 x 16 glyph. The image is what is kept between calls: a QImage needs no running
// application, so a cached one can outlive it at exit, unlike a cached QPixmap.
template <typename Draw>
QImage glyph(Draw draw) {
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    draw(p);
    p.end();
    return image;
}

// One arrow of the refresh ring, the one along the top edge pointing right: a two-pixel shaft
// starting just past the corner (its outer corner pixel left off to round it) and a head.
void topRingArrow(QPainter& p) {
    hline(p, 3, 7, 2, Blue);
    hline(p, 2, 7, 3, Blue);
    vline(p, 8, 0, 5, Blue);
    vline(p, 9, 1, 4, Blue);
    vline(p, 10, 2, 3, Blue);
}

}  // namespace

QPixmap ReadDiskGlyph() {
    static const QImage image = glyph([](QPainter& p) {
        // The same arrow four times, each turned a quarter further clockwise about the centre.
        for (int quarter = 0; quarter < 4; ++quarter) {
            topRingArrow(p);
            p.translate(16, 0);
            p.rotate(90);
        }
    });
    return QPixmap::fromImage(image);
}

QPixmap DownloadGlyph() {
    static const QImage image = glyph([](QPainter& p) {
        // The storage card: grey, with a label slot and a red lamp.
        frame(p, 0, 0, 9, 7, Black, Silver);
        hline(p, 2, 6, 2, Grey);
        hline(p, 1, 7, 5, Grey);
        hline(p, 6, 7, 4, Red);
        // The arrow leaves the card to the right, bends and points down into the folder.
        hline(p, 9, 11, 3, Black);
        vline(p, 12, 4, 8, Black);
        hline(p, 10, 14, 8, Black);
        hline(p, 11, 13, 9, Black);
        dot(p, 12, 10, Black);
        folder(p, 3, 9, 13, 7);
    });
    return QPixmap::fromImage(image);
}

QPixmap DeleteGlyph() {
    static const QImage image = glyph([](QPainter& p) {
        // A sheet of paper going in at the top (its white is left transparent).
        hline(p, 4, 11, 0, Black);
        vline(p, 4, 1, 2, Black);
        vline(p, 11, 1, 2, Black);
        hline(p, 6, 9, 1, Grey);
        // The cutting head: grey with a black feed slot.
        frame(p, 1, 2, 14, 5, Black, Silver);
        hline(p, 3, 12, 4, Black);
        hline(p, 2, 13, 5, Grey);
        // The red bin below it, shaded on the right and at the bottom.
        frame(p, 2, 6, 12, 5, Black, Red);
        vline(p, 12, 7, 9, Maroon);
        hline(p, 3, 12, 9, Maroon);
        // Cut strips falling out below, of uneven length.
        const int lengths[] = {4, 3, 5, 3, 4};
        for (int i = 0; i < 5; ++i) vline(p, 4 + 2 * i, 11, 10 + lengths[i], Grey);
    });
    return QPixmap::fromImage(image);
}

QPixmap ConnectionTestGlyph() {
    static const QImage image = glyph([](QPainter& p) {
        trafficLight(p, 1, Red, Olive, Green);
        trafficLight(p, 9, Maroon, Olive, Lime);
    });
    return QPixmap::fromImage(image);
}

QPixmap FolderGlyph() {
    static const QImage image = glyph([](QPainter& p) { folder(p, 1, 2, 14, 12); });
    return QPixmap::fromImage(image);
}

QPixmap Emblem() {
    static const QImage image = [] {
        QImage emblem(110, 50, QImage::Format_ARGB32);
        emblem.fill(Qt::transparent);
        QPainter p(&emblem);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setClipRect(0, 0, 51, 50);

        // The disk: a rounded grey box lit from above, with a green lamp on the right.
        const QRectF body(3.5, 27.5, 44, 19);
        QLinearGradient metal(body.topLeft(), body.bottomLeft());
        metal.setColorAt(0, QColor(0xe4, 0xe9, 0xef));
        metal.setColorAt(1, QColor(0x8c, 0x97, 0xa4));
        p.setPen(QPen(QColor(0x34, 0x3e, 0x4a), 1.5));
        p.setBrush(metal);
        p.drawRoundedRect(body, 5, 5);
        // A platter with its hub on the front, so the box reads as a disk.
        const QPointF hub(15.5, 37);
        QRadialGradient platter(hub - QPointF(2, 2), 8);
        platter.setColorAt(0, QColor(0xfa, 0xfc, 0xff));
        platter.setColorAt(1, QColor(0x9c, 0xa8, 0xb6));
        p.setPen(QPen(QColor(0x4a, 0x55, 0x62), 1.2));
        p.setBrush(platter);
        p.drawEllipse(hub, 6.5, 6.5);
        p.setBrush(QColor(0x4a, 0x55, 0x62));
        p.drawEllipse(hub, 1.6, 1.6);
        QRadialGradient lamp(QPointF(39.5, 37), 3.5);
        lamp.setColorAt(0, QColor(0xb8, 0xff, 0x9a));
        lamp.setColorAt(1, QColor(0x1c, 0xa0, 0x2a));
        p.setPen(QPen(QColor(0x14, 0x5a, 0x1c), 1));
        p.setBrush(lamp);
        p.drawEllipse(QPointF(39.5, 37), 3, 3);

        // The wireless symbol above it: a dot and three widening arcs opening upwards.
        const QPointF source(25.5, 23);
        const QColor wave(0x1f, 0x6f, 0xd6);
        p.setPen(Qt::NoPen);
        p.setBrush(wave);
        p.drawEllipse(source, 2.8, 2.8);
        p.setPen(QPen(wave, 3.2, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        for (double r : {7.0, 13.0, 19.0})
            p.drawArc(QRectF(source.x() - r, source.y() - r, 2 * r, 2 * r), 45 * 16, 90 * 16);
        p.end();
        return emblem;
    }();
    return QPixmap::fromImage(image);
}

}  // namespace kavos
