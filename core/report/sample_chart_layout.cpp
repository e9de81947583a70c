#include "report/sample_chart_layout.h"

#include <algorithm>
#include <cmath>

namespace kelpwise {

namespace {

// The parts of a shared label, one a text line: "550 (upper threshold)", "C/D limit 550".
std::vector<std::string> labelLines(const std::string& label) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t comma = label.find(", "); comma != std::string::npos;
         comma = label.find(", ", start)) {
        parts.push_back(label.substr(start, comma - start));
        start = comma + 2;
    }
    parts.push_back(label.substr(start));
    return parts;
}

// Moves the boxes, sorted from top to bottom, apart by `gap` and inside [top, bottom] where
// they fit: down from the top first, then up from the bottom.
void spread(std::vector<ChartLineLabel>& labels, double gap, double top, double bottom) {
    double floor = top;
    for (ChartLineLabel& label : labels) {
        label.box.top = std::max(label.box.top, floor);
        floor = label.box.bottom() + gap;
    }
    double ceiling = bottom;
    for (auto it = labels.rbegin(); it != labels.rend(); ++it) {
        it->box.top = std::min(it->box.top, ceiling - it->box.height);
        ceiling = it->box.top - gap;
    }
}

}  // namespace

std::string decadeText(int exponent) {
    if (exponent >= 0) {
        return "1" + std::string(static_cast<std::size_t>(exponent), '0');
    }
    return "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + "1";
}

std::string windowNoteText(const SampleChartModel& model) {
    return "Shaded: the five seasons " + std::to_string(model.latestSeason - kMacSeasons + 1) +
           " to " + std::to_string(model.latestSeason);
}

double SampleChartLayout::xOf(int day) const {
    const double inner = std::max(plot.width - 2 * insetX, 1.0);
    return plot.left + insetX +
           inner * static_cast<double>(day - firstDay) / static_cast<double>(lastDay - firstDay);
}

double SampleChartLayout::yOf(double value) const {
    const double inner = std::max(plot.height - 2 * insetY, 1.0);
    const double log = std::log10(std::max(value, kChartFloor));
    return plot.bottom() - insetY - inner * (log - lowLog) / (highLog - lowLog);
}

ChartBox SampleChartLayout::pointBox(const ChartPoint& point) const {
    const double x = xOf(point.day);
    const double y = yOf(point.value);
    // The triangles reach 1.3 radii, the square around depth D 1.9, the floor's tick 2.6 down.
    const double half = markerRadius * (point.depthD ? 1.9 : 1.3);
    const double below = point.atFloor ? std::max(half, markerRadius * 2.6) : half;
    return {x - half, y - half, 2 * half, half + below};
}

ChartBox SampleChartLayout::lineBox(const ChartLineSpan& span) const {
    return {span.left, span.y - 1.0, span.right - span.left, 2.0};
}

SampleChartLayout layoutSampleChart(const SampleChartModel& model, const ChartBox& area,
                                    const ChartTextMeasure& measure, bool withTitle) {
    SampleChartLayout layout;
    layout.area = area;
    const double line = measure.lineHeight;
    const double pad = line / 4;
    layout.markerRadius = std::max(2.5, line / 5);
    layout.tickLength = line / 3;
    const double r = layout.markerRadius;
    if (model.empty) {
        layout.plot = area;
        return layout;
    }

    // The value axis always holds 1 and a whole decade; points and lines stand inside it.
    layout.lowLog = std::min(std::log10(std::max(model.lowestValue, kChartFloor)), 0.0);
    layout.highLog =
        std::max(std::log10(std::max(model.highestValue, kChartFloor)), layout.lowLog + 1.0);
    if (!model.seasonBoundaries.empty()) {
        layout.firstDay = model.seasonBoundaries.front();
        layout.lastDay = std::max(model.seasonBoundaries.back(), layout.firstDay + 1);
    }
    layout.insetX = r * 3.0;
    layout.insetY = r * 3.0;

    std::vector<int> decades;
    for (int k = static_cast<int>(std::ceil(layout.lowLog - 1e-9));
         k <= static_cast<int>(std::floor(layout.highLog + 1e-9)); ++k) {
        decades.push_back(k);
    }
    double tickTextWidth = 0;
    for (int k : decades) {
        tickTextWidth = std::max(tickTextWidth, measure.width(decadeText(k)));
    }

    std::vector<ChartLineLabel> labels;
    double labelWidth = 0;
    for (std::size_t i = 0; i < model.lines.size(); ++i) {
        ChartLineLabel label{i, labelLines(model.lines[i].label), {}};
        double width = 0;
        for (const std::string& text : label.textLines) {
            width = std::max(width, measure.width(text));
        }
        label.box.width = width + 2 * pad;
        label.box.height = line * static_cast<double>(label.textLines.size());
        labelWidth = std::max(labelWidth, label.box.width);
        labels.push_back(std::move(label));
    }

    // Across: the upright value title, the decades, the plot, the labels' margin.
    const double valueTitleWidth = line * 1.3;
    const double left = area.left + valueTitleWidth + tickTextWidth + layout.tickLength + pad;
    const double connector = line * 0.8;  // room for the strokes from a line to its label
    const double right = area.right() - labelWidth - connector - pad;

    // Down: the title, the note over the plot, the plot, the season names, the time axis'
    // title, the legend.
    double top = area.top;
    if (withTitle) {
        layout.titleBox = {left, top, area.right() - left, line * 1.6};
        top += layout.titleBox.height;
    }
    layout.windowNoteBox = {left, top, std::max(right - left, 0.0), line * 1.3};
    top += layout.windowNoteBox.height;

    const std::size_t seasons =
        model.seasonBoundaries.empty() ? 0 : model.seasonBoundaries.size() - 1;
    const double seasonTextWidth = measure.width("0000");
    const double spacing =
        (right - left - 2 * layout.insetX) / static_cast<double>(std::max<std::size_t>(seasons, 1));
    layout.seasonsUpright = spacing < seasonTextWidth + pad * 2;
    const double seasonHeight = layout.seasonsUpright ? seasonTextWidth + pad * 2 : line + pad;
    const double legendTop = area.bottom() - line * 1.4;
    const double timeTitleTop = legendTop - line * 1.2;
    layout.plot = {left, top, right - left, timeTitleTop - seasonHeight - top};
    if (layout.plot.width < 1 || layout.plot.height < 1) {
        layout.plot = {area.left, area.top, std::max(area.width, 1.0), std::max(area.height, 1.0)};
    }
    const ChartBox& plot = layout.plot;
    // The value axis' title in the column left of the decades, from the note over the plot
    // down to the time axis' title; where even that is too short, without "(log scale)".
    layout.valueTitleBox = {area.left, layout.windowNoteBox.top, valueTitleWidth,
                            timeTitleTop + line * 1.2 - layout.windowNoteBox.top};
    layout.valueTitle = model.valueTitle;
    const std::string_view logScale = " (log scale)";
    if (measure.width(layout.valueTitle) > layout.valueTitleBox.height &&
        layout.valueTitle.ends_with(logScale)) {
        layout.valueTitle.resize(layout.valueTitle.size() - logScale.size());
    }
    layout.timeTitleBox = {plot.left, timeTitleTop, plot.width, legendTop - timeTitleTop};
    layout.legendBox = {plot.left, legendTop, area.right() - plot.left, area.bottom() - legendTop};

    for (int k : decades) {
        const double value = std::pow(10.0, k);
        const double y = layout.yOf(value);
        const std::string text = decadeText(k);
        const double width = measure.width(text);
        layout.valueTicks.push_back(
            {value,
             y,
             true,
             text,
             {plot.left - layout.tickLength - pad - width, y - line / 2, width, line}});
    }
    for (int k = static_cast<int>(std::floor(layout.lowLog));
         k <= static_cast<int>(std::ceil(layout.highLog)); ++k) {
        for (int step = 2; step <= 9; ++step) {
            const double value = step * std::pow(10.0, k);
            const double log = std::log10(value);
            if (log >= layout.lowLog && log <= layout.highLog) {
                layout.valueTicks.push_back({value, layout.yOf(value), false, {}, {}});
            }
        }
    }

    // Every season named; were even upright names too close, every n-th.
    // Upright, digits need little more than their height.
    const double needed = layout.seasonsUpright ? line * 0.85 : seasonTextWidth + pad * 2;
    const auto step =
        static_cast<std::size_t>(std::max(1.0, std::ceil(needed / std::max(spacing, 1.0))));
    for (std::size_t i = 0; i < seasons; i += step) {
        const double x =
            (layout.xOf(model.seasonBoundaries[i]) + layout.xOf(model.seasonBoundaries[i + 1])) / 2;
        ChartSeasonLabel label{model.firstSeason + static_cast<int>(i),
                               std::to_string(model.firstSeason + static_cast<int>(i)),
                               x,
                               {}};
        const double width = measure.width(label.text);
        label.box = layout.seasonsUpright
                        ? ChartBox{x - needed / 2, plot.bottom() + pad, needed, width}
                        : ChartBox{x - width / 2, plot.bottom() + pad / 2, width, line};
        layout.seasonLabels.push_back(std::move(label));
    }

    for (std::size_t i = 0; i < model.lines.size(); ++i) {
        const ChartLine& chartLine = model.lines[i];
        ChartLineSpan span{i, layout.yOf(chartLine.value), plot.left, plot.right()};
        if (chartLine.kind == ChartLineKind::Percentile) {
            span.left = std::clamp(layout.xOf(model.windowStart), plot.left, plot.right());
            span.right = std::clamp(layout.xOf(model.windowEnd), plot.left, plot.right());
        }
        layout.lineSpans.push_back(span);
    }
    // Each label beside its line's end, moved up or down only as far as keeps it clear of
    // the others.
    for (ChartLineLabel& label : labels) {
        label.box.left = plot.right() + connector;
        label.box.top = layout.lineSpans[label.line].y - label.box.height / 2;
    }
    std::sort(labels.begin(), labels.end(), [](const ChartLineLabel& a, const ChartLineLabel& b) {
        return a.box.top < b.box.top;
    });
    spread(labels, pad / 2, withTitle ? layout.titleBox.bottom() : area.top, area.bottom());
    layout.lineLabels = std::move(labels);
    return layout;
}

}  // namespace kelpwise
