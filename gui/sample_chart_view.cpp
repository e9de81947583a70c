/*
 * Paints a chart of sample counts over time with QPainter, and shows it in a widget that gives a
 * point's text on hover and saves the picture as PNG or SVG. Screen, page and saved image share
 * one path: paintSampleChart() asks sampleChartLayout() for positions, then draws axes, lines,
 * points, labels and legend in that order, later layers covering earlier ones. The widget holds
 * only the model and works out the layout anew for each hover, so nothing goes stale after a
 * resize. Key presses, the context menu and the two actions all end in save().
 */
#include "gui/sample_chart_view.h"

#include <QAction>
#include <QBuffer>
#include <QHelpEvent>
#include <QImage>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSvgGenerator>
#include <QToolTip>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "common/environment_table.h"
#include "common/file_dialogs.h"
#include "common/file_save.h"
#include "common/messages.h"
#include "gui/qt_text.h"

namespace kelpwise {

namespace {

// The chart's colours: points dark, limits muted, the window a pale band behind everything.
// Markers are half transparent, so that where many overlap the colour deepens.
const QColor kPlainColour{31, 90, 160, 140};
const QColor kLessColour{20, 130, 60, 190};
const QColor kGreaterColour{170, 60, 20, 190};
const QColor kDepthColour{220, 130, 0, 190};
const QColor kThresholdColour{200, 40, 40};
const QColor kGradeColour{90, 90, 140};
const QColor kPercentileColour{130, 30, 150};
const QColor kWindowColour{222, 236, 250};
const QColor kGridColour{215, 215, 215};
const QColor kMinorGridColour{238, 238, 238};
const QColor kBoundaryColour{150, 150, 150};

constexpr double kHoverRadius = 6.0;  // pixels around a point that show its text
// Bounds the memory drawPoints() takes: 4096 by 4096 cells at three bytes each is 48 MiB at the
// very most.
constexpr int kMaxCells = 4096;       // the finest grid of drawn points, per side
// How many markers of one cell are drawn at most: past it more ink would not show.
constexpr std::uint8_t kDensityDepth = 4;
constexpr int kSavedDotsPerInch = 96;

// The switch has no default, so a compiler can warn when a new kind is added without a pen; until
// then such a kind would get the percentile's pen.
QPen linePen(ChartLineKind kind) {
    switch (kind) {
        case ChartLineKind::Threshold:
            return {kThresholdColour, 1.2, Qt::SolidLine};
        case ChartLineKind::GradeLimit:
            return {kGradeColour, 1.0, Qt::DashLine};
        case ChartLineKind::Percentile:
            break;
    }
    return {kPercentileColour, 2.0, Qt::SolidLine};
}

// Painter coordinates grow downwards, so a tip that points up has a negative offset. With r = 10
// pointing up, the tip is at (0, -10) and the base runs from (-10, 7) to (10, 7) around the
// centre.
QPolygonF triangle(QPointF centre, double r, bool pointingUp) {
    const double tip = pointingUp ? -r : r;
    return QPolygonF{{centre + QPointF(0, tip), centre + QPointF(-r, -tip * 0.7),
                      centre + QPointF(r, -tip * 0.7)}};
}

// One marker: a filled dot for a count, a hollow triangle pointing the way a censored count
// may lie, a square around a depth D sample, a tick down to the axis for a count below it.
void drawMarker(QPainter& painter, QPointF at, double r, ChartMarker marker, bool depthD,
                bool atFloor) {
    // Clears whatever brush the caller left, as the triangles must stay hollow.
    painter.setBrush(Qt::NoBrush);
    switch (marker) {
        case ChartMarker::Plain:
            painter.setPen(Qt::NoPen);
            painter.setBrush(kPlainColour);
            painter.drawEllipse(at, r, r);
            break;
        case ChartMarker::LessThan:
            painter.setPen(QPen(kLessColour, 1.3));
            painter.drawPolygon(triangle(at, r * 1.3, false));
            break;
        case ChartMarker::GreaterThan:
            painter.setPen(QPen(kGreaterColour, 1.3));
            painter.drawPolygon(triangle(at, r * 1.3, true));
            break;
    }
    // The plain dot leaves its fill brush set, so it is cleared again, or the square would cover
    // the dot. A half side of 1.9 r leaves room around the triangles, which reach 1.3 r.
    if (depthD) {
        painter.setPen(QPen(kDepthColour, 1.2));
        painter.setBrush(Qt::NoBrush);
        const double side = r * 1.9;
        painter.drawRect(QRectF(at - QPointF(side, side), at + QPointF(side, side)));
    }
    // The tick runs from r to 2.6 r below the centre. MarkerStamps sizes its images by this reach,
    // so a longer tick needs a larger stamp there.
    if (atFloor) {
        painter.setPen(QPen(Qt::black, 1.0));
        painter.drawLine(at + QPointF(0, r), at + QPointF(0, r * 2.6));
        painter.drawLine(at + QPointF(-r, r * 2.6), at + QPointF(r, r * 2.6));
    }
}

QRectF toRect(const ChartBox& box) {
    return {box.left, box.top, box.width, box.height};
}

// A marker's style, below kMarkerStyles: its shape, and whether it is at depth D or at the
// floor of the scale.
constexpr std::size_t kMarkerStyles = 12;
// Three shapes with four flag combinations give kMarkerStyles numbers. A shape of value 2 with
// both flags set gives 2 * 4 + 2 + 1 = 11, the last one. A fourth shape would pass the end of
// stamps_, where at() throws, so kMarkerStyles must grow with the enumeration.
unsigned styleOf(const ChartPoint& point) {
    return static_cast<unsigned>(point.marker) * 4U + (point.depthD ? 2U : 0U) +
           (point.atFloor ? 1U : 0U);
}

// Each marker style drawn once into a small image, for painters that draw pixels: copying it is
// many times faster than drawing the marker's outline again.
class MarkerStamps {
public:
    // Stamps are used only on a raster engine with no transform, since scaling or turning a
    // finished image would blur it. The half side of 3 r, rounded up, holds the longest marker:
    // for r = 3 it is 9, while the floor tick ends at 7.8.
    MarkerStamps(const QPainter& painter, double r) : r_(r) {
        const QPaintEngine* engine = painter.paintEngine();
        raster_ = engine != nullptr && engine->type() == QPaintEngine::Raster &&
                  painter.transform().isIdentity();
        ratio_ = painter.device() != nullptr ? painter.device()->devicePixelRatioF() : 1.0;
        half_ = std::ceil(r * 3);
    }

    // Whether markers are copied as pixels; else each is drawn as a shape.
    [[nodiscard]] bool raster() const { return raster_; }

    void draw(QPainter& painter, QPointF at, const ChartPoint& point) {
        if (!raster_) {
            // On a page only the plain dot takes the compact path; each other style is drawn as
            // its full shape.
            if (point.marker == ChartMarker::Plain && !point.depthD && !point.atFloor) {
                drawDeviceDot(painter, at);
            } else {
                drawMarker(painter, at, r_, point.marker, point.depthD, point.atFloor);
            }
            return;
        }
        // Stamps are made on first use, and a null image marks a style not met yet. The stamp
        // depends on radius and pixel ratio, both fixed for the life of this object, so it never
        // needs redrawing.
        QImage& stamp = stamps_.at(styleOf(point));
        if (stamp.isNull()) {
            // The side is in real pixels: a half side of 9 at a pixel ratio of 2 gives 36. Setting
            // the ratio on the image lets drawMarker() go on working in logical units, with its
            // centre at (half_, half_).
            const int side = static_cast<int>(std::ceil(2 * half_ * ratio_));
            stamp = QImage(side, side, QImage::Format_ARGB32_Premultiplied);
            stamp.setDevicePixelRatio(ratio_);
            // A new QImage has undefined contents, so it must be cleared before anything is
            // blended onto it.
            stamp.fill(Qt::transparent);
            QPainter onStamp(&stamp);
            onStamp.setRenderHint(QPainter::Antialiasing);
            drawMarker(onStamp, QPointF(half_, half_), r_, point.marker, point.depthD,
                       point.atFloor);
        }
        // Rounding to whole units lets the stamp be copied without resampling at a pixel ratio of
        // 1; a marker moves by half a unit at most.
        painter.drawImage(QPointF(std::round(at.x() - half_), std::round(at.y() - half_)), stamp);
    }

private:
    // A count's dot on a page: a circle of whole device units, which a PDF writes in a
    // third of the bytes of one at fractions (a report holds thousands of them).
    void drawDeviceDot(QPainter& painter, QPointF at) const {
        const QTransform transform = painter.transform();
        const QPointF centre = transform.map(at);
        // The root of the determinant is the scale in length, exact where both axes scale alike.
        // With a scale of 12.5 and r_ = 2.4, the determinant is 156.25, r becomes 30 and k becomes
        // round(16.569) = 17. The lower bound of one device unit keeps tiny dots visible.
        const double scale = std::sqrt(std::abs(transform.determinant()));
        const double r = std::max(1.0, std::round(r_ * scale));
        const double k = std::round(r * 0.5523);  // a circle's control points, by cubic arcs
        const double x = std::round(centre.x());
        const double y = std::round(centre.y());
        QPainterPath dot(QPointF(x + r, y));
        dot.cubicTo(x + r, y + k, x + k, y + r, x, y + r);
        dot.cubicTo(x - k, y + r, x - r, y + k, x - r, y);
        dot.cubicTo(x - r, y - k, x - k, y - r, x, y - r);
        dot.cubicTo(x + k, y - r, x + r, y - k, x + r, y);
        painter.save();
        // The path is already in device units; without this reset the transform would be applied
        // to it a second time.
        painter.resetTransform();
        painter.setPen(Qt::NoPen);
        painter.setBrush(kPlainColour);
        painter.drawPath(dot);
        painter.restore();
    }

    double r_;
    // Half the side of a stamp, in logical units; ratio_ turns it into pixels.
    double half_ = 0;
    double ratio_ = 1.0;
    bool raster_ = false;
    std::array<QImage, kMarkerStyles> stamps_;
};

// Draws the points in model order, leaving out those that would add no visible ink. The plot is
// divided into a grid, and each cell remembers which styles it has shown and how many markers it
// holds. The caller sets the clip to the plot.
void drawPoints(QPainter& painter, const SampleChartLayout& layout, const SampleChartModel& model) {
    const double r = layout.markerRadius;
    MarkerStamps stamps(painter, r);
    const QRectF plot = toRect(layout.plot);
    // Cells of half a marker: a few markers drawn in a cell show as much as all of them would;
    // each style is drawn at least once. Shapes cost bytes on a page, so there a cell is a
    // marker wide and holds fewer.
    const double cellSide = std::max(stamps.raster() ? r / 2 : r, 1.0);
    const std::uint8_t depth = stamps.raster() ? kDensityDepth : kDensityDepth - 1;
    // One more column than there are gaps, because points are rounded to the nearest grid line and
    // both edges need one. With r = 3 on a raster painter a cell is 1.5 wide, so a plot of 600
    // gets 401 columns spaced 600 / 400 = 1.5 apart.
    const int columns =
        std::clamp(static_cast<int>(std::ceil(plot.width() / cellSide)) + 1, 1, kMaxCells);
    const int rows =
        std::clamp(static_cast<int>(std::ceil(plot.height() / cellSide)) + 1, 1, kMaxCells);
    // The floors of 1 keep this from dividing by zero, and the width itself above zero, when the
    // plot has no extent or there is a single column.
    const double columnWidth = std::max(plot.width(), 1.0) / (columns - 1 > 0 ? columns - 1 : 1);
    const double rowHeight = std::max(plot.height(), 1.0) / (rows - 1 > 0 ? rows - 1 : 1);
    const std::size_t cells = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
    // One bit for each style, so the twelve styles fit in 16 bits.
    std::vector<std::uint16_t> styles(cells);
    std::vector<std::uint8_t> counts(cells);
    for (const ChartPoint& point : model.points) {
        const QPointF at(layout.xOf(point.day), layout.yOf(point.value));
        // Clamping keeps the index inside the vectors for a point that lies outside the plot; it
        // is counted in the nearest edge cell.
        const int column = std::clamp(
            static_cast<int>(std::lround((at.x() - plot.left()) / columnWidth)), 0, columns - 1);
        const int row = std::clamp(static_cast<int>(std::lround((at.y() - plot.top()) / rowHeight)),
                                   0, rows - 1);
        const std::size_t index =
            static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
            static_cast<std::size_t>(column);
        const auto bit = static_cast<std::uint16_t>(1U << styleOf(point));
        // Both conditions must hold for a point to be skipped, so a rare censored marker is not
        // lost under a crowd of plain ones. At a depth of 4, a fifth plain dot in a cell is
        // skipped, but a first "less than" there is still drawn and brings the count to 5.
        if ((styles[index] & bit) != 0 && counts[index] >= depth) {
            continue;
        }
        styles[index] = static_cast<std::uint16_t>(styles[index] | bit);
        counts[index] = static_cast<std::uint8_t>(std::min<int>(counts[index] + 1, 255));
        stamps.draw(painter, at, point);
    }
}

// Turns the text to read from bottom to top about the middle of the box. Width and height change
// places in the turned frame: a box 20 wide and 100 high becomes a text area from (-50, -10), 100
// long and 20 high.
void drawUpright(QPainter& painter, const ChartBox& box, const QString& text) {
    painter.save();
    painter.translate(box.left + box.width / 2, box.top + box.height / 2);
    painter.rotate(-90);
    painter.drawText(QRectF(-box.height / 2, -box.width / 2, box.height, box.width),
                     Qt::AlignCenter, text);
    painter.restore();
}

void drawAxes(QPainter& painter, const SampleChartLayout& layout, const SampleChartModel& model) {
    const QRectF plot = toRect(layout.plot);
    painter.save();
    // The band, grid and season lines are clipped to the plot. The clip must be lifted before the
    // ticks and labels below, which lie outside it.
    painter.setClipRect(plot);
    const QRectF window(QPointF(layout.xOf(model.windowStart), plot.top()),
                        QPointF(layout.xOf(model.windowEnd), plot.bottom()));
    painter.fillRect(window.intersected(plot), kWindowColour);
    for (const ChartValueTick& tick : layout.valueTicks) {
        painter.setPen(QPen(tick.major ? kGridColour : kMinorGridColour, 1.0));
        painter.drawLine(QPointF(plot.left(), tick.y), QPointF(plot.right(), tick.y));
    }
    painter.setPen(QPen(kBoundaryColour, 1.0, Qt::DotLine));
    for (int boundary : model.seasonBoundaries) {
        const double x = layout.xOf(boundary);
        painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
    }
    painter.restore();

    painter.setPen(QPen(Qt::black, 1.0));
    // A second pass over the same ticks, now outside the plot: minor ones get half the length and
    // no text.
    for (const ChartValueTick& tick : layout.valueTicks) {
        const double length = tick.major ? layout.tickLength : layout.tickLength / 2;
        painter.drawLine(QPointF(plot.left() - length, tick.y), QPointF(plot.left(), tick.y));
        if (tick.major) {
            painter.drawText(toRect(tick.box), Qt::AlignRight | Qt::AlignVCenter,
                             toQString(tick.text));
        }
    }
    for (const ChartSeasonLabel& label : layout.seasonLabels) {
        painter.drawLine(QPointF(label.x, plot.bottom()),
                         QPointF(label.x, plot.bottom() + layout.tickLength / 2));
        if (layout.seasonsUpright) {
            drawUpright(painter, label.box, toQString(label.text));
        } else {
            painter.drawText(toRect(label.box), Qt::AlignCenter, toQString(label.text));
        }
    }
    // The title runs upwards, so the length it may take is the height of its box, not the width.
    drawUpright(painter, layout.valueTitleBox,
                painter.fontMetrics().elidedText(toQString(layout.valueTitle), Qt::ElideRight,
                                                 static_cast<int>(layout.valueTitleBox.height)));
    painter.drawText(toRect(layout.timeTitleBox), Qt::AlignCenter,
                     QString::fromLatin1(kTimeAxisTitle));
    // Without clearing the brush the frame could be filled and hide the band and the grid.
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(plot);
}

// The percentile of every season's end: dashed steps, joined where seasons follow.
QPen stepPen() {
    return {QColor(200, 90, 0), 1.5, Qt::DashLine};
}

void drawLines(QPainter& painter, const SampleChartLayout& layout, const SampleChartModel& model) {
    painter.save();
    painter.setClipRect(toRect(layout.plot));
    for (const ChartLineSpan& span : layout.lineSpans) {
        painter.setPen(linePen(model.lines[span.line].kind));
        painter.drawLine(QPointF(span.left, span.y), QPointF(span.right, span.y));
    }
    painter.setPen(stepPen());
    // Steps are joined by a vertical line only where one starts on the day the last one ended.
    // Steps 0 to 90 and 90 to 180 are joined at day 90; one that starts at 200 stands apart, so a
    // gap in the seasons stays visible. This relies on the steps being in time order.
    const ChartStep* before = nullptr;
    for (const ChartStep& step : model.rollingPercentile) {
        const double y = layout.yOf(step.value);
        if (before != nullptr && before->endDay == step.startDay) {
            const double x = layout.xOf(step.startDay);
            painter.drawLine(QPointF(x, layout.yOf(before->value)), QPointF(x, y));
        }
        painter.drawLine(QPointF(layout.xOf(step.startDay), y),
                         QPointF(layout.xOf(step.endDay), y));
        before = &step;
    }
    painter.restore();
}

// Each label in the margin, joined to the end of its line where it had to move aside.
void drawLineLabels(QPainter& painter, const SampleChartLayout& layout,
                    const SampleChartModel& model, const QFontMetricsF& metrics) {
    for (const ChartLineLabel& label : layout.lineLabels) {
        // The same index is used for the spans and for the model's lines, so the layout must keep
        // its spans in the order of model.lines.
        const ChartLineSpan& span = layout.lineSpans[label.line];
        const QPen pen = linePen(model.lines[label.line].kind);
        // Takes only the colour of the line's pen, so the joining stroke is thin and solid even
        // where the line is dashed.
        painter.setPen(QPen(pen.color(), 0.8));
        const double middle = label.box.top + label.box.height / 2;
        painter.drawLine(QPointF(layout.plot.right(), span.y), QPointF(label.box.left - 1, middle));
        double top = label.box.top;
        for (const std::string& text : label.textLines) {
            painter.drawText(QRectF(label.box.left + metrics.height() / 4, top, label.box.width,
                                    metrics.height()),
                             Qt::AlignLeft | Qt::AlignVCenter, toQString(text));
            top += metrics.height();
        }
    }
}

void drawLegend(QPainter& painter, const QRectF& row, const SampleChartModel& model,
                const QFontMetricsF& metrics, double r) {
    struct Item {
        QString text;
        ChartMarker marker = ChartMarker::Plain;
        bool depthD = false;
        bool atFloor = false;
        bool step = false;  // the dashed percentile by season, in place of a marker
    };
    std::vector<Item> items{
        {QStringLiteral("count")},
        {QStringLiteral("less than (<)"), ChartMarker::LessThan},
        {QStringLiteral("greater than (>)"), ChartMarker::GreaterThan},
        {QStringLiteral("depth D (counted double)"), ChartMarker::Plain, true},
    };
    // These two entries appear only when the chart has something to explain with them, which
    // leaves more room for the others.
    if (std::any_of(model.points.begin(), model.points.end(),
                    [](const ChartPoint& p) { return p.atFloor; })) {
        items.push_back(
            {QStringLiteral("below 0.5, drawn at 0.5"), ChartMarker::Plain, false, true});
    }
    if (!model.rollingPercentile.empty()) {
        items.push_back(
            {QStringLiteral("percentile by season"), ChartMarker::Plain, false, false, true});
    }
    // The gaps between the entries narrow before any entry is left out.
    const double symbol = 3 * r;
    double needed = 0.0;
    for (const Item& item : items) {
        needed += symbol + metrics.horizontalAdvance(item.text);
    }
    // Room is negative when the entries are too wide together, and the gap then takes its lower
    // bound. With 40 units left, four entries and a text height of 16, the gap is 40 / 8 = 5,
    // within the bounds of 4 and 16.
    const double room = row.width() - needed;
    const double gap = std::clamp(room / (2.0 * static_cast<double>(items.size())),
                                  metrics.height() / 4, metrics.height());
    double x = row.left();
    // Markers sit r above the middle of the row, to leave space for the floor tick that hangs
    // below one of them.
    const double y = row.center().y() - r;
    for (const Item& item : items) {
        const double textLeft = symbol + gap / 2;
        const double width = textLeft + metrics.horizontalAdvance(item.text);
        // The first entry that does not fit ends the legend, so the order of the items is their
        // order of importance.
        if (x + width > row.right()) {
            break;
        }
        if (item.step) {
            painter.setPen(stepPen());
            painter.drawLine(QPointF(x, y + r), QPointF(x + symbol, y + r));
        } else {
            drawMarker(painter, QPointF(x + r, y), r, item.marker, item.depthD, item.atFloor);
        }
        painter.setPen(Qt::black);
        painter.drawText(QRectF(x + textLeft, row.top(), width, row.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, item.text);
        x += width + gap;
    }
}

}  // namespace

// Hands the text sizes to layoutSampleChart() through a callback. Painting and hit testing both
// get positions from here, and agree only when given the same area, font metrics and title choice.
// The callback refers to `metrics`, so it must not outlive this call.
SampleChartLayout sampleChartLayout(const QRectF& area, const SampleChartModel& model,
                                    const QFontMetricsF& metrics, bool withTitle) {
    const ChartTextMeasure measure{metrics.height(), [&metrics](std::string_view text) {
                                       return metrics.horizontalAdvance(toQString(text));
                                   }};
    return layoutSampleChart(model, {area.left(), area.top(), area.width(), area.height()}, measure,
                             withTitle);
}

void paintSampleChart(QPainter& painter, const QRectF& area, const SampleChartModel& model,
                      bool withTitle) {
    // The caller's pen, font, brush and clip come back unchanged; every way out of this function
    // needs its own restore().
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(area, Qt::white);
    // Metrics are taken for the painter's device, as the same font measures differently on a
    // screen and on a page.
    const QFontMetricsF metrics(painter.font(), painter.device());
    if (model.empty) {
        painter.setPen(QPen(kBoundaryColour, 1.0));
        // Moved in by half a unit so that the whole width of the stroke falls inside the area.
        painter.drawRect(area.adjusted(0.5, 0.5, -0.5, -0.5));
        painter.setPen(Qt::darkGray);
        painter.drawText(area, Qt::AlignCenter, toQString(model.emptyText));
        painter.restore();
        return;
    }
    const SampleChartLayout layout = sampleChartLayout(area, model, metrics, withTitle);

    painter.setPen(Qt::black);
    if (!layout.titleBox.empty()) {
        painter.save();
        QFont bold = painter.font();
        bold.setBold(true);
        bold.setPointSizeF(bold.pointSizeF() * 1.2);
        painter.setFont(bold);
        // Bold, enlarged text is wider than `metrics` would say, so the title is shortened by its
        // own metrics.
        const QFontMetricsF boldMetrics(bold, painter.device());
        const QRectF box = toRect(layout.titleBox);
        painter.drawText(
            box, Qt::AlignLeft | Qt::AlignVCenter,
            boldMetrics.elidedText(toQString(model.title), Qt::ElideRight, box.width()));
        painter.restore();
    }
    painter.drawText(toRect(layout.windowNoteBox), Qt::AlignRight | Qt::AlignVCenter,
                     toQString(windowNoteText(model)));

    drawAxes(painter, layout, model);
    // The lines under the points: half-transparent markers let them show through.
    drawLines(painter, layout, model);
    painter.save();
    // Keeps markers of points at or beyond the edges out of the margins. The labels and legend lie
    // outside the plot and are drawn after the clip is lifted.
    painter.setClipRect(toRect(layout.plot));
    drawPoints(painter, layout, model);
    painter.restore();
    drawLineLabels(painter, layout, model, metrics);
    drawLegend(painter, toRect(layout.legendBox), model, metrics, layout.markerRadius);
    painter.restore();
}

SampleChartView::SampleChartView(FileDialogs& fileDialogs, Messages& messages, QWidget* parent)
    : QWidget(parent),
      fileDialogs_(fileDialogs),
      messages_(messages),
      savePng_(new QAction(QStringLiteral("Save Chart as PNG..."), this)),
      saveSvg_(new QAction(QStringLiteral("Save Chart as SVG..."), this)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The chart takes focus by click and by Tab; without it the widget shortcuts and the keyboard
    // menu could not be reached.
    setFocusPolicy(Qt::StrongFocus);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    // The shortcuts act only while the chart has focus, and are shown in its menu.
    savePng_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    saveSvg_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    for (QAction* action : {savePng_, saveSvg_}) {
        action->setShortcutContext(Qt::WidgetShortcut);
        action->setShortcutVisibleInContextMenu(true);
    }
    addAction(savePng_);
    addAction(saveSvg_);
    connect(savePng_, &QAction::triggered, this, [this] { save(ImageFormat::Png); });
    connect(saveSvg_, &QAction::triggered, this, [this] { save(ImageFormat::Svg); });
    // Goes through setModel() so that a view without data has its placeholder text and accessible
    // description from the start.
    setModel(SampleChartModel{});
}

// Replaces the model whole. An empty model without a text of its own gets the standard one, so the
// widget is never a blank frame, and the accessible description is kept in step with what is
// drawn.
void SampleChartView::setModel(SampleChartModel model) {
    model_ = std::move(model);
    if (model_.empty && model_.emptyText.empty()) {
        model_.emptyText = kNoSamplesText;
    }
    setAccessibleDescription(model_.empty ? toQString(model_.emptyText)
                                          : QStringLiteral("%1 samples").arg(model_.points.size()));
    update();
}

SampleChartLayout SampleChartView::layout() const {
    return sampleChartLayout(QRectF(rect()), model_, QFontMetricsF(font(), this), false);
}

QPointF SampleChartView::positionOf(const ChartPoint& point) const {
    const SampleChartLayout chart = layout();
    return {chart.xOf(point.day), chart.yOf(point.value)};
}

// Returns the text of the nearest point within kHoverRadius, or an empty string. Distances are
// compared squared, which saves the root: an offset of (3, 4) gives 25, within 36. On a tie the
// later point wins, as points are drawn in the same order and later ones lie on top.
QString SampleChartView::toolTipAt(const QPointF& position) const {
    if (model_.empty) {
        return {};
    }
    const SampleChartLayout chart = layout();
    const ChartPoint* nearest = nullptr;
    double best = kHoverRadius * kHoverRadius;
    for (const ChartPoint& point : model_.points) {
        const QPointF offset = QPointF(chart.xOf(point.day), chart.yOf(point.value)) - position;
        const double distance = QPointF::dotProduct(offset, offset);
        if (distance <= best) {
            best = distance;
            nearest = &point;
        }
    }
    return nearest != nullptr ? toQString(chartPointText(*nearest)) : QString{};
}

QSize SampleChartView::sizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    return {metrics.averageCharWidth() * 80, metrics.height() * 16};
}

// Where a dialog lacks height (a small screen, display scaling) the chart gives it up first,
// down to a band that still shows the counts against their limits.
QSize SampleChartView::minimumSizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    return {metrics.averageCharWidth() * 40, metrics.height() * 6};
}

void SampleChartView::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    paintSampleChart(painter, QRectF(rect()), model_);
}

// Compares key and modifiers together, so Ctrl+S does not match Ctrl+Shift+S. Both event() and
// keyPressEvent() ask here, which keeps the keys claimed and the keys acted on the same.
QAction* SampleChartView::actionFor(const QKeyEvent& key) const {
    const QKeySequence pressed(key.keyCombination());
    for (QAction* action : {savePng_, saveSvg_}) {
        if (action->shortcut() == pressed) {
            return action;
        }
    }
    return nullptr;
}

void SampleChartView::keyPressEvent(QKeyEvent* event) {
    if (QAction* action = actionFor(*event)) {
        // Triggered by hand because event() claims these keys from the shortcut system, and they
        // then arrive as plain key presses.
        action->trigger();
        return;
    }
    const bool menuKey = event->key() == Qt::Key_Menu ||
                         (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
    if (!menuKey) {
        // Other keys go on to the base class, which lets a parent such as a dialog handle them.
        QWidget::keyPressEvent(event);
        return;
    }
    // Not modal, so that nothing waits on it: it closes itself once an action is chosen or
    // it is dismissed.
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addActions(actions());
    keyboardMenu_ = menu;
    // The comparison matters when a second menu is opened before the first is destroyed: the late
    // end of the old one must not clear the pointer to the new one.
    connect(menu, &QObject::destroyed, this, [this, menu] {
        if (keyboardMenu_ == menu) {
            keyboardMenu_ = nullptr;
        }
    });
    menu->popup(mapToGlobal(rect().center()));
}

bool SampleChartView::event(QEvent* event) {
    // A dialog's own shortcut never takes the chart's keys while the chart has focus.
    if (event->type() == QEvent::ShortcutOverride &&
        actionFor(*static_cast<QKeyEvent*>(event)) != nullptr) {
        // Qt asks with this event before it matches shortcuts; accepting it makes the key come to
        // keyPressEvent() instead.
        event->accept();
        return true;
    }
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QString text = toolTipAt(help->pos());
        // Away from any point a tip still showing is taken down, and the event is ignored so that
        // Qt does not treat it as answered here.
        if (text.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), text, this);
        }
        return true;
    }
    return QWidget::event(event);
}

// Asks for a name, draws the picture in memory, then writes it in one go, so a picture that fails
// to draw never touches the file. The size is kSavedSize whatever the widget's own size, and the
// title is included.
void SampleChartView::save(ImageFormat format) {
    const bool svg = format == ImageFormat::Svg;
    const FileType type{svg ? "SVG image" : "PNG image", svg ? "svg" : "png"};
    const std::optional<std::string> name = fileDialogs_.choose(
        {FileDialogRequest::Kind::Save, fileFilter(type),
         saveStem_ + "." + std::string{type.extension}, std::string{type.extension},
         svg ? "Save Chart as SVG" : "Save Chart as PNG"});
    // No name means the dialog was cancelled, which is not an error and is not reported.
    if (!name) {
        return;
    }
    const QRectF area(QPointF(0, 0), QSizeF(kSavedSize));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (svg) {
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setSize(kSavedSize);
        generator.setViewBox(area);
        generator.setResolution(kSavedDotsPerInch);  // texts as large as in the PNG
        generator.setTitle(toQString(model_.title));
        generator.setDescription(toQString(model_.valueTitle));
        // Declared after the generator, so it is destroyed first and finishes the SVG while the
        // generator and buffer still exist.
        QPainter painter(&generator);
        painter.setFont(font());
        paintSampleChart(painter, area, model_, true);
    } else {
        QImage image(kSavedSize, QImage::Format_ARGB32_Premultiplied);
        // PNG stores its resolution per metre: 96 / 0.0254 is 3779.5, rounded to 3780. It is set
        // before painting because fonts sized in points are scaled by it.
        image.setDotsPerMeterX(static_cast<int>(std::lround(kSavedDotsPerInch / 0.0254)));
        image.setDotsPerMeterY(image.dotsPerMeterX());
        image.fill(Qt::white);
        {
            // The inner block ends the painter before the image is encoded below.
            QPainter painter(&image);
            painter.setFont(font());
            paintSampleChart(painter, area, model_, true);
        }
        image.save(&buffer, "PNG");
    }
    buffer.close();
    // Empty bytes are reported as a failure without calling saveFileFailure(), so an existing file
    // is not replaced by an empty one. Otherwise its answer is the reason for the failure, or
    // nothing when the file was written.
    const std::optional<std::string> failure =
        bytes.isEmpty()
            ? std::optional<std::string>{"the picture could not be drawn"}
            : saveFileFailure(*name, std::string_view{bytes.constData(),
                                                      static_cast<std::size_t>(bytes.size())});
    if (failure) {
        messages_.show("Error saving the chart to " + *name + ": " + *failure, "Error");
    }
}

}  // namespace kelpwise
