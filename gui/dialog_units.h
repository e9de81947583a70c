#pragma once

#include <QSize>

class QWidget;

namespace kelpwise {

// Dialog units as the layouts were drawn in: a quarter of the font's average character width
// across, an eighth of its height down.
QSize dialogUnitsToPixels(const QWidget& dialog, int width, int height);

// How far a dialog can be made smaller than it opens.
enum class Shrinking {
    // Not narrower, and not lower than its wrapped texts need at that width, also when a text
    // grows later: a window manager knows no minimum height that follows the width.
    KeepingTexts,
    // Down to its layout's minimum: its content scrolls.
    Scrolling,
};

// Sizes `dialog` to the given dialog units, or larger where its layout or its caption needs
// more, and never larger than the free area of the screen it opens on (its opener's).
void resizeToDialogUnits(QWidget& dialog, int width, int height,
                         Shrinking shrinking = Shrinking::KeepingTexts);

}  // namespace kelpwise
