/*
 * Paints the icon from vector shapes on a 64 by 64 grid and gathers it at six pixel sizes into one
 * QIcon. For each size a pixmap gets its own painter, which goes to the shared paint function.
 * Nothing is cached, so each request for the icon draws it afresh.
 */
#include "gui/application_icon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace kelpwise {

namespace {

QPixmap drawIcon(int size) {
    QPixmap pixmap(size, size);
    // A new pixmap's contents are undefined, and the tile leaves its corners and margin unpainted.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paintApplicationIcon(painter, size);
    return pixmap;
}

}  // namespace

void paintApplicationIcon(QPainter& painter, double size) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 64.0, size / 64.0);

    // A rounded tile of clear water.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x1f, 0x6f, 0xb2));
    painter.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);

    // The frond: a stem with three blades.
    painter.setBrush(QColor(0x5c, 0xb8, 0x5c));
    QPainterPath stem;
    stem.moveTo(30, 58);
    stem.cubicTo(22, 44, 40, 30, 32, 8);
    stem.cubicTo(44, 28, 28, 44, 36, 58);
    stem.closeSubpath();
    painter.drawPath(stem);
    for (const QPointF& blade : {QPointF(31, 44), QPointF(35, 30), QPointF(32, 18)}) {
        QPainterPath leaf;
        // The blades at y 44 and 18 point left, with tips at x 15 and 16; the one at 30 points
        // right, to 51.
        const bool left = blade.y() > 35 || blade.y() < 20;
        const double tip = left ? blade.x() - 16 : blade.x() + 16;
        leaf.moveTo(blade);
        leaf.quadTo(tip, blade.y() - 12, tip, blade.y() - 4);
        leaf.quadTo((blade.x() + tip) / 2, blade.y() + 2, blade.x(), blade.y());
        painter.drawPath(leaf);
    }

    // The wave at the foot.
    painter.setBrush(QColor(0xe8, 0xf4, 0xfc));
    QPainterPath wave;
    wave.moveTo(2, 50);
    wave.cubicTo(14, 42, 22, 58, 34, 50);
    wave.cubicTo(46, 42, 54, 58, 62, 50);
    wave.lineTo(62, 50);
    // Quarter circles of radius 12, the tile's own, keep the water inside its rounded corners:
    // this one runs clockwise from (62, 50) to (50, 62).
    wave.arcTo(QRectF(38, 38, 24, 24), 0, -90);
    wave.lineTo(14, 62);
    wave.arcTo(QRectF(2, 38, 24, 24), -90, -90);
    wave.closeSubpath();
    painter.drawPath(wave);
    painter.restore();
}

QIcon applicationIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128}) {
        icon.addPixmap(drawIcon(size));
    }
    return icon;
}

}  // namespace kelpwise
