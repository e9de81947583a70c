/*
 * Opens the program's dialogs on one of two simulated screens and measures where their widgets and
 * texts really stand. DialogGallery builds and shows a dialog by name; the helpers then turn
 * widgets and label texts into rectangles in one shared coordinate system, and the tests compare
 * these with each other or with a limit taken from the dialog's own font. Dialogs with pages are
 * walked with forEachView, which hands each view to a lambda. The numbers only mean something on
 * the expected screens, so initTestCase checks those first, and cleanup closes what the gallery
 * keeps open between tests.
 */
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <memory>

#include "bench_test.h"
#include "dialog_gallery.h"

namespace kelpwise {

using namespace testing;

namespace {

// The suite runs on two screens (laptop_screens.json): a 1366 x 768 laptop less a 48-pixel
// panel, and a smaller one beside it.
constexpr int kLaptop = 0;
// Both constants are indexes into QGuiApplication::screens(), so they depend on the order of the
// screens in the screens file.
constexpr int kSmall = 1;
// The same suite runs on screens of twice the pixels (hidpi_screens.json) at a scale of 2.
const double kScreenScale =
    qEnvironmentVariableIntValue("KELPWISE_SCREEN_PIXELS_SCALE") == 2 ? 2.0 : 1.0;

// Whether the laptop is shown at its own size: with QT_SCALE_FACTOR above 1 (beyond the
// doubled screen's own 2) a dialog has less room and its pages may scroll.
bool atNaturalScale() {
    // Qt gives sizes in device-independent pixels. The doubled screen, 2732 pixels at a scale of
    // 2, still counts as 1366 and passes; the plain one under a factor of 1.5 counts as about 910
    // and does not.
    const QScreen& laptop = *QGuiApplication::screens().at(kLaptop);
    return laptop.availableSize().width() >= 1366;
}

// `reference` must be an ancestor of `widget`, or the widget itself, since mapTo() walks up the
// chain of parents.
QRect rectIn(const QWidget& widget, const QWidget& reference) {
    return {widget.mapTo(&reference, QPoint(0, 0)), widget.size()};
}

// Global coordinates, the same system as QScreen::availableGeometry(), so the two can be compared
// directly.
QRect onScreen(const QWidget& widget) {
    return {widget.mapToGlobal(QPoint(0, 0)), widget.size()};
}

// The height a label needs for its text at its width.
int neededHeight(const QLabel& label) {
    // The height of a wrapping label depends on its width, as a narrower one needs more lines; for
    // other labels the size hint is enough.
    return label.wordWrap() ? label.heightForWidth(label.width()) : label.sizeHint().height();
}

// Where a label draws its text, in `reference`'s coordinates: the text's size placed in the
// label by its alignment (a label stretched by its layout draws its text in the middle). Fonts
// differ between machines, so tests compare such extents with each other, never with pixel
// values.
QRect textExtent(const QLabel& label, const QWidget& reference) {
    // The contents rectangle leaves out the label's frame and margins, where no text is drawn.
    const QRect box = label.contentsRect();
    // A wrapped text counts as wide as its box, since its lines may fill it; a single line is
    // measured in the label's font.
    const int width =
        label.wordWrap() ? box.width() : label.fontMetrics().horizontalAdvance(label.text());
    // Cut to the box, so a text too large for its label is never reported as reaching outside it.
    const QSize text = QSize(width, neededHeight(label)).boundedTo(box.size());
    QPoint topLeft = box.topLeft();
    const Qt::Alignment align = label.alignment();
    // Left alignment, or no horizontal flag, keeps the left edge of the box.
    if ((align & Qt::AlignRight) != 0) {
        // QRect::right() is the last pixel inside, one less than left plus width, hence the 1. A
        // box from 10 to 109 with a text 30 wide puts the text at 80, so that it ends at 109 as
        // well.
        topLeft.rx() = box.right() + 1 - text.width();
    } else if ((align & Qt::AlignHCenter) != 0) {
        // Half the spare width goes on each side: with the same box and text, 10 + (100 - 30) / 2
        // gives 45.
        topLeft.rx() = box.left() + (box.width() - text.width()) / 2;
    }
    if ((align & Qt::AlignBottom) != 0) {
        topLeft.ry() = box.bottom() + 1 - text.height();
    } else if ((align & Qt::AlignTop) == 0) {  // centred, as a label is by default
        topLeft.ry() = box.top() + (box.height() - text.height()) / 2;
    }
    return {label.mapTo(&reference, topLeft), text};
}

}  // namespace

class LayoutTest : public BenchTest {
    Q_OBJECT

public:
    LayoutTest() : BenchTest({{"sunnyside-beach-18W.csv", "sunnyside.csv"}}) {}

private:
    // `bench_` belongs to the base class, so it exists before the gallery that is built on it.
    DialogGallery gallery_{bench_};

    std::unique_ptr<QDialog> open(const QString& name, int screen = kLaptop) {
        return gallery_.open(name, screen);
    }

private slots:
    void initTestCase() {
        QLocale::setDefault(QLocale::c());
        const QList<QScreen*> screens = QGuiApplication::screens();
        // In device pixels: with QT_SCALE_FACTOR the same screen is smaller in a dialog's.
        const auto inDevicePixels = [](const QScreen& screen) {
            // The available size is multiplied back by the pixel ratio, so the check in
            // initTestCase holds at any QT_SCALE_FACTOR.
            return QSizeF(screen.availableSize()) * screen.devicePixelRatio();
        };
        // The count is tested first, so the laptop is looked up only when there are two screens.
        // The 2 pixels allow for rounding: at a factor of 1.5 the width may be reported as 911,
        // which multiplies back to 1366.5. A failure here keeps the other tests from running.
        QVERIFY2(screens.size() == 2 && (std::abs(inDevicePixels(*screens[kLaptop]).width() -
                                                  1366.0 * kScreenScale) < 2.0),
                 "the suite runs on the screens of its screens file (QT_QPA_PLATFORM)");
    }
    // This slot hides the one in the base class, so that one has to be called explicitly. QTest
    // runs it after each test, also after a failed one.
    void cleanup() {
        BenchTest::cleanup();
        gallery_.closeOpener();
    }

    void everyDialogFitsTheScreen_data() {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<int>("screen");
        for (const char* name : DialogGallery::names()) {
            QTest::addRow("%s, laptop", name) << QString::fromLatin1(name) << kLaptop;
        }
        // Of the dialogs, only the two sheets are tried on the small screen as well.
        for (const char* name : {"sheet-freshwater", "sheet-marine"}) {
            QTest::addRow("%s, small screen", name) << QString::fromLatin1(name) << kSmall;
        }
    }

    void everyDialogFitsTheScreen() {
        QFETCH(QString, dialog);
        QFETCH(int, screen);
        const std::unique_ptr<QDialog> shownDialog = open(dialog, screen);
        // The available geometry leaves out the panel, so a dialog that reaches under it fails.
        const QRect area = QGuiApplication::screens().at(screen)->availableGeometry();
        // The frame geometry includes the title bar and borders the window system adds, which must
        // fit too.
        const QRect frame = shownDialog->frameGeometry();
        QVERIFY2(area.contains(frame),
                 qPrintable(QStringLiteral("%1 x %2 at %3, %4 beyond the screen")
                                .arg(frame.width())
                                .arg(frame.height())
                                .arg(frame.x())
                                .arg(frame.y())));
        auto* ok = control<QPushButton>(*shownDialog, 1);
        QVERIFY(ok->isVisible());
        // OK gets no allowance for scrolling: it must be on the screen as the dialog opens.
        QVERIFY(area.contains(onScreen(*ok)));
        // Every numbered control is in view, or in a scroll area that can bring it there.
        for (const QWidget* widget : shownDialog->findChildren<QWidget*>()) {
            bool numbered = false;
            // toInt() clears the flag for an object name that is not a number, so layout helpers
            // and Qt's own inner widgets are passed over. isVisibleTo() also drops the controls on
            // tab pages that are not in front.
            widget->objectName().toInt(&numbered);
            if (!numbered || !widget->isVisibleTo(shownDialog.get())) {
                continue;
            }
            const QWidget* holder = shownDialog.get();
            // Climbs from the control to the nearest scroll area and measures against that area's
            // whole content, not the part in view. A field 900 pixels down a page 1000 pixels high
            // passes even if the sheet shows only 450 of them. With no scroll area on the way, the
            // dialog itself is the measure.
            for (const QWidget* up = widget->parentWidget(); up != shownDialog.get();
                 up = up->parentWidget()) {
                if (const auto* scroll = qobject_cast<const QScrollArea*>(up)) {
                    holder = scroll->widget();
                    break;
                }
            }
            QVERIFY2(holder->rect().contains(rectIn(*widget, *holder)),
                     qPrintable(
                         QStringLiteral("control %1 cannot be reached").arg(widget->objectName())));
        }
    }

    void aSheetScrollsItsPagesWhereTheScreenIsSmall_data() {
        QTest::addColumn<QString>("dialog");
        QTest::newRow("freshwater") << QStringLiteral("sheet-freshwater");
        QTest::newRow("marine") << QStringLiteral("sheet-marine");
    }

    void aSheetScrollsItsPagesWhereTheScreenIsSmall() {
        QFETCH(QString, dialog);
        const std::unique_ptr<QDialog> sheet = open(dialog, kSmall);
        // Counted over all the views and checked after the walk, which is why the lambda takes it
        // by reference.
        int scrolled = 0;
        forEachView(*sheet, [&scrolled](QWidget& view) {
            auto* area = qobject_cast<QScrollArea*>(&view);
            QVERIFY2(area != nullptr, "each page stands in a scroll area");
            QWidget& page = *area->widget();
            // The page keeps the room its controls need, and the scroll bars reach all of it.
            const int needed = page.hasHeightForWidth() ? page.heightForWidth(page.width())
                                                        : page.minimumSizeHint().height();
            QVERIFY2(page.height() >= needed, qPrintable(page.objectName()));
            QVERIFY(page.width() >= page.minimumSizeHint().width());
            // The bar's range has to be exactly the part that does not fit: a page 700 high in a
            // viewport of 450 needs a maximum of 250. A smaller one would leave the end of the
            // page out of reach, a larger one would scroll past it.
            QCOMPARE(area->verticalScrollBar()->maximum(),
                     std::max(0, page.height() - area->viewport()->height()));
            QCOMPARE(area->horizontalScrollBar()->maximum(),
                     std::max(0, page.width() - area->viewport()->width()));
            if (area->verticalScrollBar()->maximum() > 0) {
                ++scrolled;
            }
        });
        // Without this the test would also pass if no page had to scroll, and the checks on the
        // scroll bars would prove little.
        QVERIFY2(scrolled > 0, "on the small screen some page is taller than the sheet");
    }

    // On the laptop the sheet shows every page whole: nothing to scroll to.
    void onTheLaptopEveryPageShowsWhole_data() {
        QTest::addColumn<QString>("dialog");
        QTest::newRow("freshwater") << QStringLiteral("sheet-freshwater");
        QTest::newRow("marine") << QStringLiteral("sheet-marine");
    }

    void onTheLaptopEveryPageShowsWhole() {
        QFETCH(QString, dialog);
        if (!atNaturalScale()) {
            QSKIP("a scaled screen has less room than the laptop: its pages may scroll");
        }
        const std::unique_ptr<QDialog> sheet = open(dialog, kLaptop);
        // A failed check leaves only this lambda, not the test function around it.
        forEachView(*sheet, [](QWidget& view) {
            auto* area = qobject_cast<QScrollArea*>(&view);
            QVERIFY(area != nullptr);
            QVERIFY2(area->verticalScrollBar()->maximum() == 0 &&
                         area->horizontalScrollBar()->maximum() == 0,
                     qPrintable(QStringLiteral("page %1 scrolls by %2 pixels")
                                    .arg(area->widget()->objectName())
                                    .arg(area->verticalScrollBar()->maximum())));
        });
    }

    // A field below the fold that takes the focus (a value that failed its check, say)
    // scrolls into view.
    void aFieldTakingTheFocusScrollsIntoView() {
        const std::unique_ptr<QDialog> sheet = open(QStringLiteral("sheet-freshwater"), kSmall);
        goToPage(*sheet, 2);
        sheet->activateWindow();
        // The activation has to arrive before setFocus(), as a widget in an inactive window does
        // not get the focus.
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::activeWindow(), sheet.get());
        auto* area = qobject_cast<QScrollArea*>(&on(*sheet));
        QVERIFY(area != nullptr);
        auto* pattern = control<QLineEdit>(on(*sheet), 1072);  // the page's last field
        // These two checks make sure that the field starts out of view; otherwise the last check
        // would pass without any scrolling.
        QCOMPARE(area->verticalScrollBar()->value(), 0);
        QVERIFY(!area->viewport()->rect().contains(rectIn(*pattern, *area->viewport())));
        // The focus is set directly, not with a Tab key, because QScrollArea itself brings a field
        // reached by Tab into view and the test would then show nothing more than that.
        pattern->setFocus();
        QVERIFY(pattern->hasFocus());
        QVERIFY(area->viewport()->rect().contains(rectIn(*pattern, *area->viewport())));
    }

    void wrappedTextsKeepTheirLinesWhenADialogIsShrunk_data() { DialogGallery::addRows(); }

    void wrappedTextsKeepTheirLinesWhenADialogIsShrunk() {
        QFETCH(QString, dialog);
        const std::unique_ptr<QDialog> shownDialog = open(dialog);
        if (dialog.startsWith(QStringLiteral("sfrg"))) {
            click(*shownDialog, 1013);  // a long grade text after the dialog has opened
        }
        // 40 by 40 is less than the dialogs can take, so it is their minimum size that decides how
        // far they shrink. The test shows whether that minimum leaves room for the wrapped lines.
        shownDialog->resize(40, 40);
        QCoreApplication::processEvents();  // the window system's resize and the layouts
        forEachView(*shownDialog, [](QWidget& view) {
            for (QLabel* label : shown<QLabel>(view)) {
                if (label->wordWrap()) {
                    // The label's height is checked against its width after the shrinking, since
                    // narrower lines break more often and need more height.
                    QVERIFY2(label->height() >= label->heightForWidth(label->width()),
                             qPrintable(QStringLiteral("%1 cut to %2 pixels, needs %3")
                                            .arg(nameOf(*label))
                                            .arg(label->height())
                                            .arg(label->heightForWidth(label->width()))));
                }
            }
        });
    }

    void eachCaptionHasRoomInTheTitleBar_data() { DialogGallery::addRows(); }

    void eachCaptionHasRoomInTheTitleBar() {
        QFETCH(QString, dialog);
        const std::unique_ptr<QDialog> shownDialog = open(dialog);
        // A title bar writes the caption in a bold face of about the dialog's size, beside the
        // window's icon and its three buttons (about a line and a half wide each).
        QFont font = shownDialog->font();
        font.setBold(true);
        const QFontMetrics metrics{font};
        // The 6 is the icon and three buttons, four parts of one and a half lines each. With a
        // font 16 pixels high and a caption of 200, the dialog must be at least 200 + 96 = 296
        // wide.
        const int needed =
            metrics.horizontalAdvance(shownDialog->windowTitle()) + 6 * metrics.height();
        QVERIFY2(shownDialog->width() >= needed,
                 qPrintable(QStringLiteral("%1 wide, the caption needs %2")
                                .arg(shownDialog->width())
                                .arg(needed)));
    }

    // The sheets keep their template's size: their pages scroll and change under the tabs.
    void noEmptyBandAboveOk_data() {
        DialogGallery::addRows({"about", "sheet-freshwater", "sheet-marine"});
    }

    void noEmptyBandAboveOk() {
        QFETCH(QString, dialog);
        const std::unique_ptr<QDialog> shownDialog = open(dialog);
        const auto* ok = shownDialog->findChild<QPushButton*>(QStringLiteral("1"));
        QVERIFY(ok != nullptr);
        const int okTop = rectIn(*ok, *shownDialog).top();
        int contentBottom = 0;
        // Goes through all descendants at any depth and keeps the lowest bottom edge above OK.
        // Containers that reach down to OK or past it are left out by the comparison; they would
        // otherwise hide the empty band inside them.
        for (QWidget* widget : shownDialog->findChildren<QWidget*>()) {
            const QRect box = rectIn(*widget, *shownDialog);
            if (widget->isVisibleTo(shownDialog.get()) && box.bottom() < okTop) {
                contentBottom = std::max(contentBottom, box.bottom());
            }
        }
        const int band = okTop - contentBottom;
        // Up to two lines of text are accepted. At a font height of 16 the limit is 32: with OK at
        // 300 and the last content ending at 275 the band is 25 and passes, while content ending
        // at 260 leaves 40 and fails.
        QVERIFY2(band <= 2 * shownDialog->fontMetrics().height(),
                 qPrintable(QStringLiteral("%1 pixels of nothing above OK").arg(band)));
    }

    // The About box is left to another change.
    void noTextFloatsInEmptySpace_data() { DialogGallery::addRows({"about"}); }

    void noTextFloatsInEmptySpace() {
        QFETCH(QString, dialog);
        const std::unique_ptr<QDialog> shownDialog = open(dialog);
        forEachView(*shownDialog, [](QWidget& view) {
            // A text, or a frame, may be as tall as a field or frame beside it (a form's row,
            // frames side by side), no taller than its content and that.
            const auto check = [&view](QWidget& widget, int needed) {
                // Starts from the widget's own need and is raised by its neighbours. A label that
                // needs 17 pixels beside a field of 24 may be 24 high; alone, at 24, it would be
                // over its 17 and the 3 of slack, and fail.
                int allowed = needed;
                const QRect box = rectIn(widget, view);
                for (QWidget* sibling :
                     widget.parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                    const QRect other = rectIn(*sibling, view);
                    // A neighbour counts when it shares some height with the widget but no width,
                    // that is, when it stands to the left or right. One above or below gives no
                    // reason to be taller.
                    if (sibling != &widget && sibling->isVisibleTo(&view) &&
                        other.top() <= box.bottom() && other.bottom() >= box.top() &&
                        (other.left() > box.right() || other.right() < box.left())) {
                        allowed = std::max(allowed, other.height());
                    }
                }
                // The 3 pixels take up small differences in rounding and style.
                QVERIFY2(widget.height() <= allowed + 3,
                         qPrintable(QStringLiteral("%1 on %2 stands in %3 pixels, needs %4")
                                        .arg(nameOf(widget))
                                        .arg(view.objectName())
                                        .arg(widget.height())
                                        .arg(allowed)));
            };
            for (QLabel* label : shown<QLabel>(view)) {
                check(*label, neededHeight(*label));
            }
            for (QGroupBox* frame : shown<QGroupBox>(view)) {
                // As with labels, a frame that holds wrapped text has a height that follows from
                // its width, and the size hint would be taken at another width.
                check(*frame, frame->hasHeightForWidth() ? frame->heightForWidth(frame->width())
                                                         : frame->sizeHint().height());
                // The QVERIFY2 in `check` leaves only `check`, so the loop has to look for the
                // failure itself to stop at the first bad frame.
                if (QTest::currentTestFailed()) {
                    return;
                }
            }
        });
    }

    void captionsSitWithTheirFields_data() {
        QTest::addColumn<QString>("dialog");
        QTest::newRow("freshwater") << QStringLiteral("sheet-freshwater");
        QTest::newRow("marine") << QStringLiteral("sheet-marine");
    }

    void captionsSitWithTheirFields() {
        QFETCH(QString, dialog);
        const std::unique_ptr<QDialog> sheet = open(dialog);
        forEachView(*sheet, [](QWidget& view) {
            // Two thirds of a line, in whole pixels: a font height of 16 gives 10.
            const int closeBy = view.fontMetrics().height() * 2 / 3;
            QList<QWidget*> fields;
            for (QLineEdit* edit : shown<QLineEdit>(view)) {
                fields.push_back(edit);
            }
            for (QListWidget* list : shown<QListWidget>(view)) {
                fields.push_back(list);
            }
            for (QWidget* field : fields) {
                const QList<QLabel*> labels = shown<QLabel>(view);
                // A caption is tied to its field by the buddy link, not by its position, so a new
                // field needs a label with setBuddy() to pass.
                const auto caption = std::find_if(labels.begin(), labels.end(), [field](QLabel* l) {
                    return l->buddy() == field;
                });
                QVERIFY2(caption != labels.end(),
                         qPrintable(QStringLiteral("field %1 has no caption").arg(nameOf(*field))));
                // The extent of the text is used, not the label's rectangle: a stretched label may
                // touch its field while its text floats well away from it.
                const QRect text = textExtent(**caption, view);
                const QRect box = rectIn(*field, view);
                // Beside means that the text ends left of the field and its middle lies within the
                // field's height. The other way to pass is above, with no more than `closeBy`
                // between: text ending at 40 over a field at 48 leaves 8 and passes at a limit of
                // 10.
                const bool beside = text.right() < box.left() && text.center().y() >= box.top() &&
                                    text.center().y() <= box.bottom();
                const bool above =
                    text.bottom() < box.top() && box.top() - text.bottom() <= closeBy;
                QVERIFY2(beside || above,
                         qPrintable(QStringLiteral("%1 stands %2 pixels above field %3")
                                        .arg(nameOf(**caption))
                                        .arg(box.top() - text.bottom())
                                        .arg(nameOf(*field))));
            }
            // A lead question sits just above the questions it leads.
            for (QLabel* label : shown<QLabel>(view)) {
                // The lead questions are recognised by their opening words, so rewording them on
                // the page would make this loop skip them without failing.
                if (!label->text().startsWith(QStringLiteral("Is the water quality"))) {
                    continue;
                }
                QLayout* layout = label->parentWidget()->layout();
                const int index = layout->indexOf(label);
                QVERIFY(index >= 0 && index + 1 < layout->count());
                // widget() is null when the next item is a spacer or a nested layout. The cast
                // then gives null too, so the check fails cleanly before `next` is used.
                QWidget* next = layout->itemAt(index + 1)->widget();
                QVERIFY(qobject_cast<QGroupBox*>(next) != nullptr);
                const int gap = rectIn(*next, view).top() - textExtent(*label, view).bottom();
                QVERIFY2(gap <= closeBy, qPrintable(QStringLiteral("the lead question stands %1 "
                                                                   "pixels above its questions")
                                                        .arg(gap)));
            }
        });
    }

    void macColumnsStandApartUnderTheirHeadings_data() {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<double>("widening");
        for (const char* name : {"mac-freshwater", "mac-marine"}) {
            QTest::addRow("%s", name) << QString::fromLatin1(name) << 1.0;
            QTest::addRow("%s, widened", name) << QString::fromLatin1(name) << 1.7;
        }
    }

    void macColumnsStandApartUnderTheirHeadings() {
        QFETCH(QString, dialog);
        QFETCH(double, widening);
        const bool fresh = dialog.endsWith(QStringLiteral("freshwater"));
        const std::unique_ptr<QDialog> mac = open(dialog);
        if (widening > 1.0) {
            // Only the width grows, by 1.7 in the widened rows, to see whether the columns drift
            // from their headings when there is room to spare.
            mac->resize(static_cast<int>(mac->width() * widening), mac->height());
            QCoreApplication::processEvents();
        }
        // The label 1121 is one of the cells, so its parent is the widget that holds the table;
        // cells and headings are measured in its coordinates.
        QWidget& table = *control<QLabel>(*mac, 1121)->parentWidget();
        const auto heading = [&table](const QString& text) -> QLabel& {
            for (QLabel* label : table.findChildren<QLabel*>()) {
                if (label->text() == text) {
                    return *label;
                }
            }
            // The lambda returns a reference and has nothing to give for a missing heading, so it
            // ends the whole run instead of failing one test.
            qFatal("no heading %s", qPrintable(text));
        };
        struct Column {
            QLabel* heading;
            int first;  // the number of the column's top cell; six cells down to Total
            bool numbers;
        };
        // Texts must match the labels exactly, spaces included. The cells of a column are numbered
        // in a row from `first`, so 1121 stands for 1121 to 1126; the last column starts at 1177,
        // apart from the others. The columns are listed from left to right, which the comparison
        // of neighbours at the end depends on.
        const std::array<Column, 5> columns{{
            {&heading(QStringLiteral("Sampling Season")), 1115, false},
            {&heading(QStringLiteral("Sample size")), 1121, true},
            {&heading(fresh ? QStringLiteral("260 to 550 ") : QStringLiteral("140 to 280 ")), 1127,
             true},
            {&heading(fresh ? QStringLiteral(">550") : QStringLiteral(">280 ")), 1133, true},
            {&heading(fresh ? QStringLiteral(" (%days  < 550/ year )")
                            : QStringLiteral(" (%days  < 280 / year )")),
             1177, true},
        }};
        // Two average characters of the table's font, so the gap asked for grows with the font.
        const int apart = 2 * table.fontMetrics().averageCharWidth();
        for (const Column& column : columns) {
            const QRect head = textExtent(*column.heading, table);
            for (int row = 0; row < 6; ++row) {
                const QRect cell = textExtent(*control<QLabel>(table, column.first + row), table);
                const QString where =
                    QStringLiteral("cell %1 (%2) at %3..%4, heading \"%5\" at %6..%7")
                        .arg(column.first + row)
                        .arg(control<QLabel>(table, column.first + row)->text())
                        .arg(cell.left())
                        .arg(cell.right())
                        .arg(column.heading->text())
                        .arg(head.left())
                        .arg(head.right());
                // The cell's text must lie within the width of the heading's text, give or take a
                // pixel for rounding when either is centred.
                QVERIFY2(cell.left() >= head.left() - 1 && cell.right() <= head.right() + 1,
                         qPrintable(QStringLiteral("not under its heading: ") + where));
                if (column.numbers) {  // ones under ones, tens under tens
                    // The right edges are compared with those of the top cell, not the left ones:
                    // "5" and "12" begin at different places but must end at the same one.
                    const QRect top = textExtent(*control<QLabel>(table, column.first), table);
                    QVERIFY2(std::abs(cell.right() - top.right()) <= 1,
                             qPrintable(QStringLiteral("not right-aligned: ") + where));
                }
            }
        }
        for (int row = 0; row < 6; ++row) {
            // Compares each cell with the next one in its row, four pairs for the five columns.
            // The loop stops one short, as the last column has no neighbour to its right.
            for (std::size_t c = 0; c + 1 < columns.size(); ++c) {
                const QRect left =
                    textExtent(*control<QLabel>(table, columns[c].first + row), table);
                const QRect right =
                    textExtent(*control<QLabel>(table, columns[c + 1].first + row), table);
                QVERIFY2(right.left() - left.right() > apart,
                         qPrintable(QStringLiteral("cells %1 and %2 run into each other")
                                        .arg(columns[c].first + row)
                                        .arg(columns[c + 1].first + row)));
            }
        }
    }

    void directionListsShowSeveralEntriesWhole_data() {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<int>("list");
        QTest::addColumn<int>("selected");
        // Row 0 is in view without scrolling, while row 8 may need the list to scroll, so both the
        // resting and the scrolled state are tried.
        for (int selected : {0, 8}) {
            QTest::addRow("freshwater winds, entry %d", selected)
                << QStringLiteral("sheet-freshwater") << 1157 << selected;
            QTest::addRow("marine winds, entry %d", selected)
                << QStringLiteral("sheet-marine") << 1157 << selected;
            QTest::addRow("marine currents, entry %d", selected)
                << QStringLiteral("sheet-marine") << 1156 << selected;
        }
    }

    void directionListsShowSeveralEntriesWhole() {
        QFETCH(QString, dialog);
        QFETCH(int, list);
        QFETCH(int, selected);
        const std::unique_ptr<QDialog> sheet = open(dialog);
        // The direction lists are on this page in both sheets, and on() looks only at the page in
        // front, so the page is turned before the lookup.
        goToPage(*sheet, 2);
        auto* directions = control<QListWidget>(on(*sheet), list);
        directions->setCurrentRow(selected);
        // Making a row current should bring it into view. visualItemRect() is in viewport
        // coordinates and takes the scrolling into account, so the two rectangles can be compared.
        QVERIFY(directions->viewport()->rect().contains(
            directions->visualItemRect(directions->item(selected))));
        int whole = 0;
        for (int row = 0; row < directions->count(); ++row) {
            // An entry cut off at the top or bottom edge is not contained in the viewport and does
            // not count.
            if (directions->viewport()->rect().contains(
                    directions->visualItemRect(directions->item(row)))) {
                ++whole;
            }
        }
        QVERIFY2(whole >= 3, qPrintable(QStringLiteral("%1 entries shown whole").arg(whole)));
    }
};

}  // namespace kelpwise

// The platform plugin sets up its screens when QTEST_MAIN creates the application, so
// QT_QPA_PLATFORM has to be in the environment before the program starts; initTestCase can only
// check the outcome.
QTEST_MAIN(kelpwise::LayoutTest)
#include "layout_test.moc"
