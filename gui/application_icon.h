#pragma once

#include <QIcon>

class QPainter;

namespace kelpwise {

// The application's icon: a kelp frond rising from a wave, drawn at the usual sizes.
QIcon applicationIcon();

// Paints the icon into a `size` by `size` square at the painter's origin: the one drawing
// behind the window icon and the installed SVG and PNG icons (packaging/make_icons.cpp).
void paintApplicationIcon(QPainter& painter, double size);

}  // namespace kelpwise
