#include "gui/sample_chart_view.h"

#include <QAction>
#include <QBuffer>
#include <QHelpEvent>
#include <QImage>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSvgGenerator>
#include <QToolTip>
#include <algorithm>
#include <array>
#include <cmath>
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
const QColor kPlainColour{31, 90, 160};
const QColor kLessColour{20, 130, 60};
const QColor kGreaterColour{170, 60, 20};
const QColor kDepthColour{220, 130, 0};
const QColor kThresholdColour{200, 40, 40};
const QColor kGradeColour{90, 90, 140};
const QColor kPercentileColour{130, 30, 150};
const QColor kWindowColour{222, 236, 250};
const QColor kGridColour{225, 225, 225};
const QColor kBoundaryColour{150, 150, 150};

constexpr double kHoverRadius = 6.0;  // pixels around a point that show its text
constexpr int kMaxCells = 4096;       // the finest grid of drawn points, per side
constexpr int kSavedDotsPerInch = 96;

double markerRadius(const QFontMetricsF& metrics) {
    return std::max(2.5, metrics.height() / 5);
}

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

QPolygonF triangle(QPointF centre, double r, bool pointingUp) {
    const double tip = pointingUp ? -r : r;
    return QPolygonF{{centre + QPointF(0, tip), centre + QPointF(-r, -tip * 0.7),
                      centre + QPointF(r, -tip * 0.7)}};
}

// One marker: a filled dot for a count, a hollow triangle pointing the way a censored count
// may lie, a square around a depth D sample, a tick down to the axis for a count below it.
void drawMarker(QPainter& painter, QPointF at, double r, ChartMarker marker, bool depthD,
                bool atFloor) {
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
    if (depthD) {
        painter.setPen(QPen(kDepthColour, 1.2));
        painter.setBrush(Qt::NoBrush);
        const double side = r * 1.9;
        painter.drawRect(QRectF(at - QPointF(side, side), at + QPointF(side, side)));
    }
    if (atFloor) {
        painter.setPen(QPen(Qt::black, 1.0));
        painter.drawLine(at + QPointF(0, r), at + QPointF(0, r * 2.6));
        painter.drawLine(at + QPointF(-r, r * 2.6), at + QPointF(r, r * 2.6));
    }
}

// A marker's style, 0 to 11.
unsigned styleOf(const ChartPoint& point) {
    return static_cast<unsigned>(point.marker) * 4U + (point.depthD ? 2U : 0U) +
           (point.atFloor ? 1U : 0U);
}

// Each marker style drawn once into a small image, for painters that draw pixels: copying it is
// many times faster than drawing the marker's outline again.
class MarkerStamps {
public:
    MarkerStamps(const QPainter& painter, double r) : r_(r) {
        const QPaintEngine* engine = painter.paintEngine();
        raster_ = engine != nullptr && engine->type() == QPaintEngine::Raster &&
                  painter.transform().isIdentity();
        ratio_ = painter.device() != nullptr ? painter.device()->devicePixelRatioF() : 1.0;
        half_ = std::ceil(r * 3);
    }

    void draw(QPainter& painter, QPointF at, const ChartPoint& point) {
        if (!raster_) {
            drawMarker(painter, at, r_, point.marker, point.depthD, point.atFloor);
            return;
        }
        const unsigned style = static_cast<unsigned>(point.marker) * 4U + (point.depthD ? 2U : 0U) +
                               (point.atFloor ? 1U : 0U);
        QImage& stamp = stamps_.at(style);
        if (stamp.isNull()) {
            const int side = static_cast<int>(std::ceil(2 * half_ * ratio_));
            stamp = QImage(side, side, QImage::Format_ARGB32_Premultiplied);
            stamp.setDevicePixelRatio(ratio_);
            stamp.fill(Qt::transparent);
            QPainter onStamp(&stamp);
            onStamp.setRenderHint(QPainter::Antialiasing);
            drawMarker(onStamp, QPointF(half_, half_), r_, point.marker, point.depthD,
                       point.atFloor);
        }
        painter.drawImage(QPointF(std::round(at.x() - half_), std::round(at.y() - half_)), stamp);
    }

private:
    double r_;
    double half_ = 0;
    double ratio_ = 1.0;
    bool raster_ = false;
    std::array<QImage, 12> stamps_;
};

void drawPoints(QPainter& painter, const SampleChartFrame& frame, const SampleChartModel& model,
                double r) {
    MarkerStamps stamps(painter, r);
    const QRectF plot = frame.plot();
    // Cells of half a marker: a marker drawn in every cell covers all the others of its
    // style that fall in it.
    const double cellSide = std::max(r / 2, 1.0);
    const int columns =
        std::clamp(static_cast<int>(std::ceil(plot.width() / cellSide)) + 1, 1, kMaxCells);
    const int rows =
        std::clamp(static_cast<int>(std::ceil(plot.height() / cellSide)) + 1, 1, kMaxCells);
    const double columnWidth = std::max(plot.width(), 1.0) / (columns - 1 > 0 ? columns - 1 : 1);
    const double rowHeight = std::max(plot.height(), 1.0) / (rows - 1 > 0 ? rows - 1 : 1);
    std::vector<std::uint16_t> drawn(static_cast<std::size_t>(columns) *
                                     static_cast<std::size_t>(rows));
    for (const ChartPoint& point : model.points) {
        const QPointF at = frame.positionOf(point);
        const int column = std::clamp(
            static_cast<int>(std::lround((at.x() - plot.left()) / columnWidth)), 0, columns - 1);
        const int row = std::clamp(static_cast<int>(std::lround((at.y() - plot.top()) / rowHeight)),
                                   0, rows - 1);
        std::uint16_t& cell =
            drawn[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
                  static_cast<std::size_t>(column)];
        const auto bit = static_cast<std::uint16_t>(1U << styleOf(point));
        if ((cell & bit) != 0) {
            continue;
        }
        cell = static_cast<std::uint16_t>(cell | bit);
        stamps.draw(painter, at, point);
    }
}

QString decadeText(double value) {
    return QString::number(value, 'g', 15);
}

// Values on the log axis that carry a label: the decades, and 2 and 5 between them when the
// axis spans few of them.
std::vector<double> valueTicks(double lowLog, double highLog) {
    std::vector<double> ticks;
    const bool fine = highLog - lowLog < 2.5;
    for (int decade = static_cast<int>(std::floor(lowLog));
         decade <= static_cast<int>(std::ceil(highLog)); ++decade) {
        for (double step : {1.0, 2.0, 5.0}) {
            if (step != 1.0 && !fine) {
                continue;
            }
            const double value = step * std::pow(10.0, decade);
            const double log = std::log10(value);
            if (log >= lowLog && log <= highLog) {
                ticks.push_back(value);
            }
        }
    }
    return ticks;
}

// The labels of the horizontal lines, moved up where they would cover each other.
struct LineLabel {
    QString text;
    QRectF box;
    ChartLineKind kind;
};

void drawLines(QPainter& painter, const SampleChartFrame& frame, const SampleChartModel& model,
               const QFontMetricsF& metrics) {
    const QRectF plot = frame.plot();
    const double pad = metrics.height() / 4;
    std::vector<LineLabel> labels;
    for (const ChartLine& line : model.lines) {
        const double y = frame.yOf(line.value);
        painter.setPen(linePen(line.kind));
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        const QString text = toQString(line.label);
        const double width = metrics.horizontalAdvance(text) + 2 * pad;
        const double height = metrics.height();
        // Thresholds at the right, grade limits at the left, the percentile between them.
        double left = plot.left() + pad;
        if (line.kind == ChartLineKind::Threshold) {
            left = plot.right() - pad - width;
        } else if (line.kind == ChartLineKind::Percentile) {
            left = plot.center().x() - width / 2;
        }
        labels.push_back({text, QRectF(left, y - height - 1, width, height), line.kind});
    }
    // From the bottom up, each label of a side stands clear of the one below it.
    for (std::size_t i = 0; i < labels.size(); ++i) {
        for (bool moved = true; moved;) {
            moved = false;
            for (std::size_t j = 0; j < i; ++j) {
                if (labels[j].box.intersects(labels[i].box)) {
                    labels[i].box.moveBottom(labels[j].box.top());
                    moved = true;
                }
            }
        }
    }
    for (const LineLabel& label : labels) {
        QRectF box = label.box;
        if (box.top() < plot.top()) {
            box.moveTop(plot.top());
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 210));
        painter.drawRect(box);
        painter.setPen(linePen(label.kind).color());
        painter.drawText(box, Qt::AlignCenter, label.text);
    }
}

void drawSeasons(QPainter& painter, const SampleChartFrame& frame, const SampleChartModel& model,
                 const QFontMetricsF& metrics) {
    const QRectF plot = frame.plot();
    painter.setPen(QPen(kBoundaryColour, 1.0, Qt::DotLine));
    for (int boundary : model.seasonBoundaries) {
        const double x = frame.xOf(boundary);
        painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
    }
    // Each season's name under its middle; where seasons are narrow, every n-th.
    const std::size_t seasons = model.seasonBoundaries.size() - 1;
    const double spacing = plot.width() / static_cast<double>(std::max<std::size_t>(seasons, 1));
    const double needed = metrics.horizontalAdvance(QStringLiteral("0000")) + metrics.height();
    const auto step =
        static_cast<std::size_t>(std::max(1.0, std::ceil(needed / std::max(spacing, 1.0))));
    painter.setPen(Qt::black);
    for (std::size_t i = 0; i < seasons; i += step) {
        const double x =
            (frame.xOf(model.seasonBoundaries[i]) + frame.xOf(model.seasonBoundaries[i + 1])) / 2;
        const QRectF box(x - needed / 2, plot.bottom() + 2, needed, metrics.height());
        painter.drawText(box, Qt::AlignCenter,
                         QString::number(model.firstSeason + static_cast<int>(i)));
    }
}

void drawLegend(QPainter& painter, const QRectF& row, const SampleChartModel& model,
                const QFontMetricsF& metrics, double r) {
    struct Item {
        const char* text;
        ChartMarker marker;
        bool depthD;
        bool atFloor;
    };
    const Item items[] = {
        {"count", ChartMarker::Plain, false, false},
        {"less than (<)", ChartMarker::LessThan, false, false},
        {"greater than (>)", ChartMarker::GreaterThan, false, false},
        {"depth D (counted double)", ChartMarker::Plain, true, false},
        {"below 0.5, drawn at 0.5", ChartMarker::Plain, false, true},
    };
    const double gap = metrics.height();
    double x = row.left();
    const double y = row.center().y() - r;
    for (const Item& item : items) {
        if (item.atFloor && std::none_of(model.points.begin(), model.points.end(),
                                         [](const ChartPoint& p) { return p.atFloor; })) {
            continue;
        }
        const QString text = QString::fromLatin1(item.text);
        const double textLeft = 2 * r + gap / 2;
        const double width = textLeft + metrics.horizontalAdvance(text);
        if (x + width > row.right()) {
            break;
        }
        drawMarker(painter, QPointF(x + r, y), r, item.marker, item.depthD, item.atFloor);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(x + textLeft, row.top(), width, row.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, text);
        x += width + gap;
    }
}

}  // namespace

SampleChartFrame::SampleChartFrame(const QRectF& area, const SampleChartModel& model,
                                   const QFontMetricsF& metrics) {
    const double line = metrics.height();
    lowLog_ = std::log10(std::max(model.lowestValue, kChartFloor));
    highLog_ = std::log10(std::max(model.highestValue, kChartFloor));
    // Room above the highest line for its label, and below the lowest point for its marker.
    const double span = std::max(highLog_ - lowLog_, 1.0);
    lowLog_ -= span * 0.06;
    highLog_ += span * 0.12;
    double labelWidth = 0;
    for (double tick : valueTicks(lowLog_, highLog_)) {
        labelWidth = std::max(labelWidth, metrics.horizontalAdvance(decadeText(tick)));
    }
    const double left = labelWidth + line * 0.6;
    const double top = line * 1.4;
    const double bottom = line * 2.6;  // season names and the legend
    plot_ = area.adjusted(left, top, -line * 0.6, -bottom);
    if (plot_.width() < 1 || plot_.height() < 1) {
        plot_ = QRectF(area.topLeft(),
                       QSizeF(std::max(area.width(), 1.0), std::max(area.height(), 1.0)));
    }
    if (!model.seasonBoundaries.empty()) {
        firstDay_ = model.seasonBoundaries.front();
        lastDay_ = std::max(model.seasonBoundaries.back(), firstDay_ + 1);
    }
}

double SampleChartFrame::xOf(int day) const {
    return plot_.left() + plot_.width() * static_cast<double>(day - firstDay_) /
                              static_cast<double>(lastDay_ - firstDay_);
}

double SampleChartFrame::yOf(double value) const {
    const double log = std::log10(std::max(value, kChartFloor));
    return plot_.bottom() - plot_.height() * (log - lowLog_) / (highLog_ - lowLog_);
}

void paintSampleChart(QPainter& painter, const QRectF& area, const SampleChartModel& model) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(area, Qt::white);
    const QFontMetricsF metrics(painter.font(), painter.device());
    if (model.empty) {
        painter.setPen(QPen(kBoundaryColour, 1.0));
        painter.drawRect(area.adjusted(0.5, 0.5, -0.5, -0.5));
        painter.setPen(Qt::darkGray);
        painter.drawText(area, Qt::AlignCenter, toQString(model.emptyText));
        painter.restore();
        return;
    }
    const SampleChartFrame frame(area, model, metrics);
    const QRectF plot = frame.plot();
    const double r = markerRadius(metrics);

    painter.setPen(Qt::black);
    const QRectF titleRow(plot.left(), area.top(), plot.width(), plot.top() - area.top());
    painter.drawText(titleRow, Qt::AlignLeft | Qt::AlignVCenter, toQString(model.valueTitle));
    painter.drawText(titleRow, Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("Shaded: the five seasons %1 to %2, from 1 November")
                         .arg(model.latestSeason - kMacSeasons + 1)
                         .arg(model.latestSeason));

    painter.save();
    painter.setClipRect(plot);
    const QRectF window(QPointF(frame.xOf(model.windowStart), plot.top()),
                        QPointF(frame.xOf(model.windowEnd), plot.bottom()));
    painter.fillRect(window.intersected(plot), kWindowColour);
    painter.setPen(QPen(kGridColour, 1.0));
    const std::vector<double> ticks = valueTicks(frame.lowLog(), frame.highLog());
    for (double tick : ticks) {
        const double y = frame.yOf(tick);
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    }
    painter.restore();

    drawSeasons(painter, frame, model, metrics);
    painter.setPen(Qt::black);
    for (double tick : ticks) {
        const double y = frame.yOf(tick);
        painter.drawText(QRectF(area.left(), y - metrics.height() / 2,
                                plot.left() - area.left() - metrics.height() / 4, metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, decadeText(tick));
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 1.0));
    painter.drawRect(plot);

    painter.save();
    painter.setClipRect(plot.adjusted(-r * 3, -r * 3, r * 3, r * 3));
    drawPoints(painter, frame, model, r);
    painter.restore();
    painter.save();
    painter.setClipRect(plot);
    drawLines(painter, frame, model, metrics);
    painter.restore();

    const QRectF legendRow(plot.left(), plot.bottom() + metrics.height() * 1.3, plot.width(),
                           metrics.height() * 1.2);
    drawLegend(painter, legendRow, model, metrics, r);
    painter.restore();
}

SampleChartView::SampleChartView(FileDialogs& fileDialogs, Messages& messages, QWidget* parent)
    : QWidget(parent),
      fileDialogs_(fileDialogs),
      messages_(messages),
      savePng_(new QAction(QStringLiteral("Save Chart as PNG..."), this)),
      saveSvg_(new QAction(QStringLiteral("Save Chart as SVG..."), this)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    addAction(savePng_);
    addAction(saveSvg_);
    connect(savePng_, &QAction::triggered, this, [this] { save(ImageFormat::Png); });
    connect(saveSvg_, &QAction::triggered, this, [this] { save(ImageFormat::Svg); });
    setModel(SampleChartModel{});
}

void SampleChartView::setModel(SampleChartModel model) {
    model_ = std::move(model);
    if (model_.empty && model_.emptyText.empty()) {
        model_.emptyText = kNoSamplesText;
    }
    setAccessibleDescription(model_.empty ? toQString(model_.emptyText)
                                          : QStringLiteral("%1 samples").arg(model_.points.size()));
    update();
}

SampleChartFrame SampleChartView::frame() const {
    return {QRectF(rect()), model_, QFontMetricsF(font(), this)};
}

QPointF SampleChartView::positionOf(const ChartPoint& point) const {
    return frame().positionOf(point);
}

QString SampleChartView::toolTipAt(const QPointF& position) const {
    if (model_.empty) {
        return {};
    }
    const SampleChartFrame chart = frame();
    const ChartPoint* nearest = nullptr;
    double best = kHoverRadius * kHoverRadius;
    for (const ChartPoint& point : model_.points) {
        const QPointF offset = chart.positionOf(point) - position;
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

bool SampleChartView::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QString text = toolTipAt(help->pos());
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

void SampleChartView::save(ImageFormat format) {
    const bool svg = format == ImageFormat::Svg;
    const FileType type{svg ? "SVG image" : "PNG image", svg ? "svg" : "png"};
    const std::optional<std::string> name = fileDialogs_.choose(
        {FileDialogRequest::Kind::Save, fileFilter(type),
         saveStem_ + "." + std::string{type.extension}, std::string{type.extension},
         svg ? "Save Chart as SVG" : "Save Chart as PNG"});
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
        generator.setTitle(toQString(model_.valueTitle));
        QPainter painter(&generator);
        painter.setFont(font());
        paintSampleChart(painter, area, model_);
    } else {
        QImage image(kSavedSize, QImage::Format_ARGB32_Premultiplied);
        image.setDotsPerMeterX(static_cast<int>(std::lround(kSavedDotsPerInch / 0.0254)));
        image.setDotsPerMeterY(image.dotsPerMeterX());
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            painter.setFont(font());
            paintSampleChart(painter, area, model_);
        }
        image.save(&buffer, "PNG");
    }
    buffer.close();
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
