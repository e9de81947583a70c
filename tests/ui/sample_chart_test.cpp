/*
 * Drives the sample chart inside the MAC dialog and checks what its model holds, what it paints,
 * what its tool tips say and what it saves. Most tests queue file names in bench_.files.answers,
 * open the dialog through the menu, and let a script click buttons by number and read the chart. A
 * file dialog takes the front answer, so the queue must follow the order of the clicks, and a file
 * dialog with no answer left fails the test. Messages to the user collect in bench_.messages. One
 * test paints straight into an image without a dialog.
 */
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "bench_test.h"
#include "gui/mac_dialog.h"
#include "gui/qt_text.h"
#include "gui/sample_chart_view.h"
#include "report/sample_chart.h"

namespace kelpwise {
namespace {

// Controls carry their number as object name. A missing one gives a text that names it, so the
// comparison in the caller fails readably instead of on a null pointer.
QString text(QWidget& dialog, int number) {
    auto* label = dialog.findChild<QLabel*>(QString::number(number));
    return label != nullptr ? label->text() : QStringLiteral("<no control %1>").arg(number);
}

// QVERIFY2 returns from this helper only: a missing button marks the test as failed, but the
// calling script still runs its next line.
void click(QWidget& dialog, int number) {
    auto* button = dialog.findChild<QPushButton*>(QString::number(number));
    QVERIFY2(button != nullptr, qPrintable(QStringLiteral("no button %1").arg(number)));
    button->click();
}

// QVERIFY cannot be used here because it returns without a value, and a reference has to be
// returned. Hence qFatal, which ends the whole run.
SampleChartView& chartOf(QWidget& dialog) {
    auto* chart = dialog.findChild<SampleChartView*>();
    if (chart == nullptr) {
        qFatal("the MAC dialog holds no chart");
    }
    return *chart;
}

// Writes relative to the working directory, under the same bare name the file dialog later answers
// with. The file is closed on return, so the bytes are on disk before an import reads them.
void writeFile(const char* name, const QByteArray& content) {
    QFile file(QString::fromLatin1(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
}

bool hasPercentileLine(const SampleChartModel& model) {
    return std::any_of(model.lines.begin(), model.lines.end(), [](const ChartLine& line) {
        return line.kind == ChartLineKind::Percentile;
    });
}

// How many pixels of `image` are not white.
int inkedPixels(const QImage& image) {
    int inked = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The mask drops the alpha byte, so an opaque white 0xFFFFFFFF counts as blank while a
            // fully transparent 0x00000000 counts as ink.
            inked += (image.pixel(x, y) & 0xFFFFFFU) != 0xFFFFFFU ? 1 : 0;
        }
    }
    return inked;
}

// 24 samples of 100 in June 2024, a "<10" at depth D on 1 July and a 0 on 15 July.
const QByteArray kHoverCove =
    "Hover Cove,,\r\n"
    "2024,6,1,100,A,S\r\n2024,6,2,100,A,S\r\n2024,6,3,100,A,S\r\n2024,6,4,100,A,S\r\n"
    "2024,6,5,100,A,S\r\n2024,6,6,100,A,S\r\n2024,6,7,100,A,S\r\n2024,6,8,100,A,S\r\n"
    "2024,6,9,100,A,S\r\n2024,6,10,100,A,S\r\n2024,6,11,100,A,S\r\n2024,6,12,100,A,S\r\n"
    "2024,6,13,100,A,S\r\n2024,6,14,100,A,S\r\n2024,6,15,100,A,S\r\n2024,6,16,100,A,S\r\n"
    "2024,6,17,100,A,S\r\n2024,6,18,100,A,S\r\n2024,6,19,100,A,S\r\n2024,6,20,100,A,S\r\n"
    "2024,6,21,100,A,S\r\n2024,6,22,100,A,S\r\n2024,6,23,100,A,S\r\n2024,6,24,100,A,S\r\n"
    "2024,7,1,<10,B,D\r\n2024,7,15,0,A,S\r\n";

}  // namespace

class SampleChartTest : public testing::BenchTest {
    Q_OBJECT

public:
    // The second name of each pair is the one the tests give as the answer to a file dialog.
    SampleChartTest()
        : BenchTest({{"sunnyside-beach-18W.csv", "sunnyside.csv"},
                     {"marie-curtis-east-31W.csv", "marie.csv"}}) {}

private:
    SiteAssessment& fresh() { return bench_.app->assessment(Environment::Freshwater); }

    // Button 1077 of the menu must open a MacDialog, because the cast is not checked. The script
    // runs before this returns, so capturing it by reference holds and callers can check messages
    // and files right afterwards. Scripts need not close the dialog themselves.
    void throughMacDialog(Environment environment, const std::function<void(MacDialog&)>& script) {
        bench_.throughMenu(
            environment, 1077,
            [&script](QDialog& dialog) { script(static_cast<MacDialog&>(dialog)); },
            testing::UiTestBench::pressOk);
    }

private slots:
    // Qt Test calls this before the first test. The C locale keeps number texts the same on every
    // machine, which the literal comparisons below rely on.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void beforeAnImportTheChartIsEmptyAndSaysSo() {
        throughMacDialog(Environment::Marine, [](MacDialog& dialog) {
            SampleChartView& chart = chartOf(dialog);
            QVERIFY(chart.isVisible());
            QVERIFY(chart.model().empty);
            QCOMPARE(chart.model().emptyText, std::string{"No samples imported"});
            QCOMPARE(chart.accessibleDescription(), QStringLiteral("No samples imported"));
            QVERIFY(chart.toolTipAt(QPointF(chart.rect().center())).isEmpty());
        });
    }

    void anImportDrawsItsSamplesLinesAndWindow() {
        bench_.files.answers = {std::string{"sunnyside.csv"}};
        throughMacDialog(Environment::Freshwater, [this](MacDialog& dialog) {
            SampleChartView& chart = chartOf(dialog);
            // Taken before the import, as the baseline for the ink comparison further down.
            const QImage before = chart.grab().toImage();
            click(dialog, 1108);
            const SampleChartModel& model = chart.model();
            QVERIFY(!model.empty);
            QCOMPARE(model.points.size(), fresh().mac.samples.size());
            // A floor beside the equality above, which would also hold if both sides had only a
            // few samples.
            QVERIFY(model.points.size() > 1000);
            QCOMPARE(model.lines.size(), std::size_t{3});
            // Two limits with the same value, 260, share one line and one label, so this entry
            // stands for both.
            QCOMPARE(model.lines[1].label, std::string{"260 (lower threshold), B/C limit 260"});
            // The percentile line needs a calculation, and so far there was only an import.
            QVERIFY(!hasPercentileLine(model));
            // The window is the table's five seasons.
            QCOMPARE(QString::number(model.latestSeason), text(dialog, 1115));
            // A season starts on 1 November of the year before its number, and the window's end is
            // the day after its last season closes. With 2014 in control 1119 and a latest season
            // of 2018, the window runs from 1 November 2013 to 1 November 2018.
            QCOMPARE(model.windowStart, daysFromCivil(text(dialog, 1119).toInt() - 1, 11, 1));
            QCOMPARE(model.windowEnd, daysFromCivil(model.latestSeason, 11, 1));
            // Drawn: a point's pixel carries ink, and the chart shows far more than before.
            const QImage after = chart.grab().toImage();
            QVERIFY(inkedPixels(after) > 4 * inkedPixels(before));
            // positionOf gives widget coordinates, used here directly as pixels of the grabbed
            // image. That holds at a device pixel ratio of 1.
            const QPointF at = chart.positionOf(model.points.front());
            QVERIFY(chart.rect().contains(at.toPoint()));
            QVERIFY((after.pixel(at.toPoint()) & 0xFFFFFFU) != 0xFFFFFFU);
        });
    }

    void aFailedImportShowsTheRestoredSet() {
        // The first data line is well formed and the second ends in Q, so the import breaks off
        // only after it has met a good sample.
        writeFile("bad.csv", "Bad Beach,,\r\n2003,1,14,5,A,S\r\n2003,1,15,5,A,Q\r\n");
        // One answer for each of the five clicks on 1108 below, in that order.
        bench_.files.answers = {std::string{"bad.csv"}, std::string{"sunnyside.csv"},
                                std::string{"bad.csv"}, std::string{"missing.csv"},
                                std::string{"marie.csv"}};
        throughMacDialog(Environment::Freshwater, [this](MacDialog& dialog) {
            SampleChartView& chart = chartOf(dialog);
            click(dialog, 1108);  // nothing before it to restore
            QVERIFY(chart.model().empty);

            click(dialog, 1108);
            // Size and season of the first good import are kept, because the failures after it
            // must bring exactly these back.
            const std::size_t sunnyside = chart.model().points.size();
            const int season = chart.model().latestSeason;
            QCOMPARE(sunnyside, fresh().mac.samples.size());

            click(dialog, 1108);  // a bad line: the table is zeroed, the set is back
            // The zeroed table proves that the import ran and failed. Without this check, an
            // import that never started would also leave the point count unchanged.
            QCOMPARE(text(dialog, 1126), QStringLiteral("0"));
            QVERIFY(!chart.model().empty);
            QCOMPARE(chart.model().points.size(), sunnyside);
            QCOMPARE(chart.model().latestSeason, season);

            click(dialog, 1108);  // a file that cannot be opened
            QCOMPARE(chart.model().points.size(), sunnyside);

            click(dialog, 1108);
            QCOMPARE(chart.model().points.size(), fresh().mac.samples.size());
            // The two sites must differ in sample count, or a chart still showing the old set
            // would pass the check above.
            QVERIFY(chart.model().points.size() != sunnyside);
        });
    }

    void calculateMacAddsThePercentileLine() {
        bench_.files.answers = {std::string{"sunnyside.csv"}, std::string{"marie.csv"}};
        throughMacDialog(Environment::Marine, [](MacDialog& dialog) {
            SampleChartView& chart = chartOf(dialog);
            click(dialog, 1108);
            QVERIFY(!hasPercentileLine(chart.model()));
            click(dialog, 1014);
            // The percentile line comes after the limits, so it is the last one. The reference
            // points into the chart's model and is not used after the next import.
            const ChartLine& line = chart.model().lines.back();
            QCOMPARE(line.kind, ChartLineKind::Percentile);
            // The label is built from what control 1174 shows, so chart and dialog must give the
            // same figure.
            QCOMPARE(toQString(line.label),
                     QStringLiteral("Hazen 95th percentile ") + text(dialog, 1174));
            // A new import hides the results again, and the line with them.
            click(dialog, 1108);
            QVERIFY(!hasPercentileLine(chart.model()));
        });
    }

    void hoveringAPointShowsItsDateCountMethodAndDepth() {
        writeFile("hover.csv", kHoverCove);
        bench_.files.answers = {std::string{"hover.csv"}};
        throughMacDialog(Environment::Freshwater, [](MacDialog& dialog) {
            SampleChartView& chart = chartOf(dialog);
            click(dialog, 1108);
            const SampleChartModel& model = chart.model();
            // 24 samples in June plus two in July. Points keep the order of the file, so index 24
            // is the "<10" and index 25 the 0.
            QCOMPARE(model.points.size(), std::size_t{26});
            const QPointF depthD = chart.positionOf(model.points[24]);
            const QPointF zero = chart.positionOf(model.points[25]);
            // The tool tip keeps the count as written, while the point is drawn at the counted
            // value: "<10" is taken as 10 and doubled for depth D, which gives 20. A 0 has no
            // place on a log scale and is drawn at 0.5 instead.
            const QString depthText =
                QStringLiteral("2024-07-01\nCount: <10\nMethod B, depth D (counted double: 20)");
            QCOMPARE(chart.toolTipAt(depthD), depthText);
            // About 2.8 pixels off the centre still hits the point, so the pointer need not be
            // exact.
            QCOMPARE(chart.toolTipAt(depthD + QPointF(2, -2)), depthText);
            QCOMPARE(chart.toolTipAt(zero),
                     QStringLiteral("2024-07-15\nCount: 0 (drawn at 0.5)\nMethod A, depth S"));
            // The 0 stands lowest, on the axis' floor, the "<10" of depth D at 20 above it.
            QVERIFY(zero.y() > depthD.y());
            // Close to the corner there is no sample within reach, so there must be no text.
            QVERIFY(chart.toolTipAt(QPointF(chart.rect().topLeft()) + QPointF(2, 2)).isEmpty());

            // Through the widget's own tool tip event.
            const QPoint at = depthD.toPoint();
            // The event needs the position twice, in the widget and on the screen. Rounding to
            // whole pixels moves it off the point by at most half a pixel each way, which the hit
            // tolerance covers.
            QHelpEvent help(QEvent::ToolTip, at, chart.mapToGlobal(at));
            QApplication::sendEvent(&chart, &help);
            QCOMPARE(QToolTip::text(), depthText);
            // The tool tip belongs to the whole application, so it is hidden before other tests
            // run.
            QToolTip::hideText();
        });
    }

    void theContextMenuSavesThePngAndSvg() {
        // The import, the two saves, and last a nullopt, which stands for a cancelled dialog.
        bench_.files.answers = {std::string{"sunnyside.csv"}, std::string{"chart.png"},
                                std::string{"chart.svg"}, std::nullopt};
        throughMacDialog(Environment::Freshwater, [this](MacDialog& dialog) {
            SampleChartView& chart = chartOf(dialog);
            click(dialog, 1108);
            // With this policy Qt builds the context menu from the widget's actions, so comparing
            // the action list checks the menu without opening it.
            QCOMPARE(chart.contextMenuPolicy(), Qt::ActionsContextMenu);
            QCOMPARE(chart.actions(),
                     (QList<QAction*>{&chart.savePngAction(), &chart.saveSvgAction()}));

            chart.savePngAction().trigger();
            // The suggested name starts with the environment: FreshwaterMAC.png here,
            // MarineMAC.png for the marine dialog.
            QCOMPARE(bench_.files.requests.back(),
                     (FileDialogRequest{FileDialogRequest::Kind::Save, "PNG image (*.png)|*.png||",
                                        "FreshwaterMAC.png", "png", "Save Chart as PNG"}));
            const QImage png(QStringLiteral("chart.png"), "PNG");
            QCOMPARE(png.size(), SampleChartView::kSavedSize);
            // A blank image of the right size would pass the size check but not this one.
            QVERIFY(inkedPixels(png) > 10000);

            chart.saveSvgAction().trigger();
            QCOMPARE(bench_.files.requests.back(),
                     (FileDialogRequest{FileDialogRequest::Kind::Save, "SVG image (*.svg)|*.svg||",
                                        "FreshwaterMAC.svg", "svg", "Save Chart as SVG"}));
            QFile svg(QStringLiteral("chart.svg"));
            QVERIFY(svg.open(QIODevice::ReadOnly));
            const QByteArray content = svg.readAll();
            QVERIFY(content.contains("<svg"));
            // SVG is text, so the drawing can be checked by searching it. The labels are found
            // only because they are saved as text and not as outlines.
            QVERIFY(content.contains("viewBox=\"0 0 1200 600\""));
            QVERIFY(content.contains("E. coli / 100 mL (log scale)"));
            QVERIFY(content.contains("A/B limit 130"));

            chart.savePngAction().trigger();  // cancelled: nothing written, nothing said
            // Import, PNG, SVG and the cancelled PNG make four requests, so the last dialog did
            // open.
            QCOMPARE(bench_.files.requests.size(), std::size_t{4});
            QVERIFY(bench_.messages.entries.empty());
        });
    }

    // Tab reaches the chart; with focus, its keys save it and open its menu, without a mouse.
    void theKeyboardReachesTheChartItsSavesAndItsMenu() {
        bench_.files.answers = {std::string{"sunnyside.csv"}, std::string{"keys.png"},
                                std::string{"keys.svg"}};
        throughMacDialog(Environment::Freshwater, [this](MacDialog& dialog) {
            SampleChartView& chart = chartOf(dialog);
            click(dialog, 1108);
            // Keyboard focus belongs to the active window. Activation arrives as an event, so
            // events are processed before it is checked.
            dialog.activateWindow();
            QApplication::processEvents();
            QVERIFY(dialog.isActiveWindow());
            QVERIFY(chart.focusPolicy() & Qt::TabFocus);
            bool reached = false;
            // Tab goes round in a circle, so the limit of 60 ends the loop if the chart is not on
            // it.
            for (int tab = 0; tab < 60 && !reached; ++tab) {
                QWidget* focus = QApplication::focusWidget();
                QVERIFY(focus != nullptr);
                // The key goes to whichever widget has the focus now, as a real key press would,
                // so the test follows the dialog's own tab order.
                QTest::keyClick(focus, Qt::Key_Tab);
                reached = QApplication::focusWidget() == &chart;
            }
            QVERIFY2(reached, "Tab never reached the chart");

            QCOMPARE(chart.savePngAction().shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
            QCOMPARE(chart.saveSvgAction().shortcut(),
                     QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
            QTest::keyClick(&chart, Qt::Key_S, Qt::ControlModifier);
            QCOMPARE(bench_.files.requests.back().title, std::string{"Save Chart as PNG"});
            QVERIFY(QImage(QStringLiteral("keys.png"), "PNG").size() ==
                    SampleChartView::kSavedSize);
            QTest::keyClick(&chart, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
            QCOMPARE(bench_.files.requests.back().title, std::string{"Save Chart as SVG"});
            // The import and two saves. A shortcut that fired twice would raise the count.
            QCOMPARE(bench_.files.requests.size(), std::size_t{3});
            // A saved chart stands alone: it names its site.
            QFile svg(QStringLiteral("keys.svg"));
            QVERIFY(svg.open(QIODevice::ReadOnly));
            const QByteArray content = svg.readAll();
            QVERIFY(content.contains("<title>Sunnyside Beach 18W</title>"));
            // One hit is the title element, so a second one has to come from the drawing itself.
            QVERIFY(content.count("Sunnyside Beach 18W") >= 2);  // and draws it over the chart
            QVERIFY(content.contains("Season (1 November to 31 October)"));

            // The two usual keys for a context menu, tried in turn. Each round must begin without
            // a menu, so it also checks that the round before cleaned up.
            for (const auto& [key, modifiers] :
                 {std::pair{Qt::Key_Menu, Qt::KeyboardModifiers{}},
                  std::pair{Qt::Key_F10, Qt::KeyboardModifiers{Qt::ShiftModifier}}}) {
                QVERIFY(chart.keyboardMenu() == nullptr);
                QTest::keyClick(&chart, key, modifiers);
                QMenu* menu = chart.keyboardMenu();
                QVERIFY(menu != nullptr);
                QVERIFY(menu->isVisible());
                QCOMPARE(menu->actions(),
                         (QList<QAction*>{&chart.savePngAction(), &chart.saveSvgAction()}));
                menu->close();
                // Closing the menu only schedules its deletion. Running the deferred deletes now
                // makes keyboardMenu() null again, without which the next round and the check
                // after the loop would fail.
                QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
            QVERIFY(chart.keyboardMenu() == nullptr);
            QVERIFY(bench_.messages.entries.empty());
        });
    }

    // Markers are half transparent: where samples overlap, the colour deepens with their
    // number, so 18 seasons of points read as density.
    void overlappingMarkersReadAsDensity() {
        MacAssessment mac(Environment::Freshwater);
        // Paints the given number of identical samples and returns the colour at their common
        // centre. Same day and same count put all the markers on one spot.
        const auto centreOf = [&mac](int copies) {
            mac.samples.assign(static_cast<std::size_t>(copies), MacSample{});
            for (MacSample& one : mac.samples) {
                one.year = 2024;
                one.month = 1;
                one.day = 10;
                one.count = 100;
                one.countText = std::string_view{"100"};
            }
            const SampleChartModel model = buildSampleChart(mac);
            QImage image(800, 400, QImage::Format_ARGB32_Premultiplied);
            QPainter painter(&image);
            paintSampleChart(painter, QRectF(0, 0, 800, 400), model);
            // The layout must get the same rectangle, model and font metrics as the painting, or
            // the pixel looked up would not be the marker's centre.
            const SampleChartLayout layout = sampleChartLayout(
                QRectF(0, 0, 800, 400), model, QFontMetricsF(painter.font(), &image), false);
            const QPoint at(static_cast<int>(std::lround(layout.xOf(model.points[0].day))),
                            static_cast<int>(std::lround(layout.yOf(model.points[0].value))));
            // Painting has to be finished before the pixel is read from the image.
            painter.end();
            return QColor(image.pixel(at));
        };
        const QColor one = centreOf(1);
        const QColor two = centreOf(2);
        const QColor three = centreOf(3);
        QVERIFY2(one.lightness() < 250, "the point is drawn");
        // Each marker pulls the pixel part of the way to its own colour. At half opacity and a
        // marker lightness of 55, white 255 becomes 155, then 105, then 80, so every step must be
        // strictly darker.
        QVERIFY2(two.lightness() < one.lightness(), "a second sample deepens the first");
        QVERIFY(three.lightness() < two.lightness());
    }

    void aChartThatCannotBeSavedSaysSo() {
        // The folder does not exist, so the file cannot be created and the save must fail.
        bench_.files.answers = {std::string{"no-such-folder/chart.png"}};
        throughMacDialog(Environment::Marine, [this](MacDialog& dialog) {
            // Nothing was imported, yet the save action still works on the empty chart and asks
            // for a name.
            chartOf(dialog).savePngAction().trigger();
            QCOMPARE(bench_.files.requests.back().initialName, std::string{"MarineMAC.png"});
        });
        // The whole list is compared, so there must be exactly one message, with the system's
        // reason in it.
        QCOMPARE(
            bench_.messages.entries,
            (std::vector<RecordedMessage>{
                {"Error saving the chart to no-such-folder/chart.png: No such file or directory",
                 "Error"}}));
        QVERIFY(!QFile::exists(QStringLiteral("no-such-folder/chart.png")));
    }

    // Saved as every file is: a hard-linked file is written in place, a pipe is refused.
    void aChartKeepsAHardLinkAndRefusesAPipe() {
        writeFile("linked.png", "old");
        writeFile("linked.svg", "old");
        // Both names now share one inode. A save that wrote a new file and renamed it over
        // linked.png would leave other-name.png with the old bytes.
        QCOMPARE(::link("linked.png", "other-name.png"), 0);
        QCOMPARE(::link("linked.svg", "other-name.svg"), 0);
        QCOMPARE(::mkfifo("pipe.png", 0644), 0);
        // Opening a pipe for writing waits until there is a reader. Keeping one open means a save
        // that wrongly opened the pipe would show up as a failed check rather than hang the test.
        const int reader = ::open("pipe.png", O_RDONLY | O_NONBLOCK);  // no writer blocks
        QVERIFY(reader >= 0);
        bench_.files.answers = {std::string{"linked.png"}, std::string{"linked.svg"},
                                std::string{"pipe.png"}};
        throughMacDialog(Environment::Marine, [](MacDialog& dialog) {
            SampleChartView& chart = chartOf(dialog);
            chart.savePngAction().trigger();
            chart.saveSvgAction().trigger();
            chart.savePngAction().trigger();
        });
        // Only the pipe gives a message, so both linked files were saved without one.
        QCOMPARE(bench_.messages.entries,
                 (std::vector<RecordedMessage>{
                     {"Error saving the chart to pipe.png: Not a regular file", "Error"}}));
        for (const char* extension : {"png", "svg"}) {
            const std::string linked = std::string{"linked."} + extension;
            const std::string other = std::string{"other-name."} + extension;
            struct stat one {};
            struct stat two {};
            QCOMPARE(::stat(linked.c_str(), &one), 0);
            QCOMPARE(::stat(other.c_str(), &two), 0);
            // Same inode and still two links: neither name was replaced by a new file.
            QCOMPARE(two.st_ino, one.st_ino);
            QCOMPARE(two.st_nlink, nlink_t{2});
            // Read through the other name, which shows the new content only if the shared file
            // itself was written.
            QFile file(QString::fromStdString(other));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY(file.size() > 100);  // the chart, not the old bytes
        }
        // The pipe must still be a pipe and not have been replaced by a regular file.
        struct stat pipe {};
        QCOMPARE(::lstat("pipe.png", &pipe), 0);
        QVERIFY(S_ISFIFO(pipe.st_mode));
        char byte = 0;
        // A read of 0 means no bytes are waiting and no writer is open. Leaked bytes would give 1,
        // and a writer still holding the pipe would give -1.
        QCOMPARE(::read(reader, &byte, 1), ssize_t{0});
        ::close(reader);
    }
};

}  // namespace kelpwise

// Makes the application object and runs the private slots as tests. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(kelpwise::SampleChartTest)
#include "sample_chart_test.moc"
