/*
 * Scales sizes by the dialog's font, multiplying before the integer division: 10 units across at
 * an average character width of 7 give 70 / 4 = 17 pixels.
 */
#include "common/ui/dialog_units.h"

#include <QFontMetrics>
#include <QWidget>

namespace kelpwise {

QSize dialogUnitsToPixels(const QWidget& dialog, int width, int height) {
    const QFontMetrics metrics{dialog.font()};
    return {width * metrics.averageCharWidth() / 4, height * metrics.height() / 8};
}

void resizeToDialogUnits(QWidget& dialog, int width, int height) {
    dialog.resize(dialogUnitsToPixels(dialog, width, height).expandedTo(dialog.sizeHint()));
}

}  // namespace kelpwise
