#include "gui/dialog_units.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QFontMetrics>
#include <QLayout>
#include <QMargins>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>

namespace kelpwise {

namespace {

// Room for the caption in the title bar: title bars write it in a bold face, often a little
// larger than a dialog's, beside the window's icon and its three buttons.
int captionWidth(const QWidget& dialog) {
    QFont font = dialog.font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.2);
    const QFontMetrics metrics{font};
    return metrics.horizontalAdvance(dialog.windowTitle()) + 6 * metrics.height();
}

// The part of the screen a dialog may take: the screen's free area (without panels) less the
// window manager's frame, which Qt knows only once the window is shown: a title bar of about
// two lines and thin borders.
QSize room(const QWidget& dialog) {
    const QWidget* opener = dialog.parentWidget();
    QScreen* screen = opener != nullptr ? opener->window()->screen() : dialog.screen();
    if (screen == nullptr) {
        return {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
    }
    const int line = QFontMetrics{dialog.font()}.height();
    return screen->availableGeometry()
        .marginsRemoved({line / 2, 2 * line, line / 2, line / 2})
        .size();
}

// The least height of the dialog's layout at `width`, its wrapped texts' lines included. The
// layout's height for a width takes every other item at its preferred height: what those
// items (a chart) could give up is taken off again.
int leastHeight(const QWidget& dialog, int width) {
    const QLayout* layout = dialog.layout();
    if (layout == nullptr) {
        return 0;
    }
    int height = layout->totalMinimumSize().height();
    if (layout->hasHeightForWidth()) {
        int spare = 0;
        for (int i = 0; i < layout->count(); ++i) {
            const QLayoutItem* item = layout->itemAt(i);
            if (!item->hasHeightForWidth() && !item->isEmpty()) {
                spare += std::max(0, item->sizeHint().height() - item->minimumSize().height());
            }
        }
        height = std::max(height, layout->totalHeightForWidth(width) - spare);
    }
    return height;
}

// Keeps the dialog's minimum at its opening width and at the height its layout needs at that
// width, whenever the layout changes.
class WrappedTextGuard final : public QObject {
public:
    WrappedTextGuard(QWidget& dialog, int width)
        : QObject(&dialog), dialog_(dialog), width_(width) {
        dialog.installEventFilter(this);
        keepMinimum();
    }

    // The dialog's layout has handled the request before the filters see it.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &dialog_ && event->type() == QEvent::LayoutRequest) {
            keepMinimum();
        }
        return false;
    }

private:
    void keepMinimum() {
        if (dialog_.layout() != nullptr) {
            // grows the dialog when it is smaller
            dialog_.setMinimumSize(width_, leastHeight(dialog_, width_));
        }
    }

    QWidget& dialog_;
    int width_;
};

// Puts everything the dialog holds into a scroll area that fills it, for a screen (or a scale)
// too small for the whole: every control can then be scrolled to, and the dialog can shrink.
// Its buttons (OK) stay below the area, always in view.
void scrollContent(QWidget& dialog) {
    QLayout* whole = dialog.layout();
    QWidget* buttons = nullptr;
    const auto isButtonRow = [](const QWidget* widget) {
        return qobject_cast<const QDialogButtonBox*>(widget) != nullptr ||
               (widget != nullptr && widget->objectName() == QStringLiteral("okRow"));
    };
    if (const int last = whole->count() - 1;
        last >= 0 && isButtonRow(whole->itemAt(last)->widget())) {
        buttons = whole->itemAt(last)->widget();
        whole->removeWidget(buttons);
    }
    auto* content = new QWidget;
    content->setLayout(whole);  // takes the dialog's layout, with every widget in it
    auto* area = new QScrollArea;
    area->setObjectName(QStringLiteral("dialogScroll"));
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidget(content);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(area, 1);
    if (buttons != nullptr) {
        layout->addWidget(buttons);
    }
}

}  // namespace

QSize dialogUnitsToPixels(const QWidget& dialog, int width, int height) {
    const QFontMetrics metrics{dialog.font()};
    return {width * metrics.averageCharWidth() / 4, height * metrics.height() / 8};
}

void resizeToDialogUnits(QWidget& dialog, int width, int height, Shrinking shrinking) {
    const QSize limit = room(dialog);
    QSize size = dialogUnitsToPixels(dialog, width, height).expandedTo(dialog.sizeHint());
    size.setWidth(std::min(std::max(size.width(), captionWidth(dialog)), limit.width()));
    if (dialog.hasHeightForWidth()) {
        size.setHeight(std::max(size.height(), dialog.heightForWidth(size.width())));
    }
    if (shrinking == Shrinking::KeepingTexts) {
        // The template's height was made for another font and a narrower caption: what the
        // content leaves of it would be an empty band, so a dialog is as tall as its content.
        const int needed = dialog.hasHeightForWidth() ? dialog.heightForWidth(size.width())
                                                      : dialog.sizeHint().height();
        size.setHeight(std::max(needed, dialog.minimumSizeHint().height()));
    }
    if (leastHeight(dialog, size.width()) > limit.height()) {
        // Even at its least (a chart gives up its height first) it does not fit: it scrolls.
        scrollContent(dialog);
        shrinking = Shrinking::Scrolling;
    }
    size.setHeight(std::min(size.height(), limit.height()));
    if (shrinking == Shrinking::KeepingTexts) {
        new WrappedTextGuard(dialog, size.width());
    }
    dialog.resize(size);
}

}  // namespace kelpwise
