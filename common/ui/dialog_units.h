#pragma once

#include <QSize>

class QWidget;

namespace kelpwise {

// Dialog units as the layouts were drawn in: a quarter of the font's average character width
// across, an eighth of its height down.
QSize dialogUnitsToPixels(const QWidget& dialog, int width, int height);

// Sizes `dialog` to the given dialog units, or larger where its layout needs more.
void resizeToDialogUnits(QWidget& dialog, int width, int height);

}  // namespace kelpwise
