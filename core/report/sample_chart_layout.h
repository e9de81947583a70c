#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "report/sample_chart.h"

namespace kelpwise {

// A rectangle of the chart, in the painter's units, y growing downwards.
struct ChartBox {
    double left = 0.0;
    double top = 0.0;
    double width = 0.0;
    double height = 0.0;

    [[nodiscard]] double right() const { return left + width; }
    [[nodiscard]] double bottom() const { return top + height; }
    [[nodiscard]] bool empty() const { return width <= 0.0 || height <= 0.0; }
    // Whether the two share any area; touching edges share none.
    [[nodiscard]] bool intersects(const ChartBox& other) const {
        return !empty() && !other.empty() && left < other.right() && other.left < right() &&
               top < other.bottom() && other.top < bottom();
    }
    [[nodiscard]] bool contains(const ChartBox& other) const {
        return other.left >= left && other.right() <= right() && other.top >= top &&
               other.bottom() <= bottom();
    }
};

// How large the painter's texts are: one line's height, and a line's width.
struct ChartTextMeasure {
    double lineHeight = 12.0;
    std::function<double(std::string_view)> width;
};

// Where a horizontal line is drawn: a threshold or limit across the whole plot, the
// percentile only across the five seasons it is taken from.
struct ChartLineSpan {
    std::size_t line = 0;  // index into SampleChartModel::lines
    double y = 0.0;
    double left = 0.0;
    double right = 0.0;
};

// A line's label, in the margin right of the plot: one text line per part of a shared label.
struct ChartLineLabel {
    std::size_t line = 0;
    std::vector<std::string> textLines;
    ChartBox box;
};

// A mark on the value axis: every decade carries its number, 2 to 9 times it only a tick.
struct ChartValueTick {
    double value = 0.0;
    double y = 0.0;
    bool major = false;
    std::string text;  // only for a decade
    ChartBox box;      // where the text stands; empty for a minor tick
};

// A season's name under the middle of its span; upright where the seasons are too narrow
// for it to lie flat.
struct ChartSeasonLabel {
    int season = 0;
    std::string text;
    double x = 0.0;
    ChartBox box;
};

// Where every part of the chart stands in an area. The painter only draws what this says, so
// that what is kept apart here stays apart on every screen, image and page.
struct SampleChartLayout {
    ChartBox area;
    ChartBox plot;
    ChartBox titleBox;       // the site's name; empty unless asked for
    ChartBox windowNoteBox;  // which seasons are shaded
    ChartBox valueTitleBox;  // the value axis' title, drawn upright
    std::string valueTitle;  // the model's, or without "(log scale)" where it is too long
    ChartBox timeTitleBox;   // the time axis' title
    ChartBox legendBox;
    double markerRadius = 3.0;
    double tickLength = 4.0;
    bool seasonsUpright = false;
    std::vector<ChartLineSpan> lineSpans;
    std::vector<ChartLineLabel> lineLabels;
    std::vector<ChartValueTick> valueTicks;
    std::vector<ChartSeasonLabel> seasonLabels;

    [[nodiscard]] double xOf(int day) const;
    [[nodiscard]] double yOf(double value) const;
    // What a point's marker covers, the square around a depth D sample and the tick under a
    // count below the axis' floor included.
    [[nodiscard]] ChartBox pointBox(const ChartPoint& point) const;
    // What a line covers: its span, as thick as it is drawn.
    [[nodiscard]] ChartBox lineBox(const ChartLineSpan& span) const;

    int firstDay = 0;
    int lastDay = 1;
    double lowLog = 0.0;
    double highLog = 1.0;
    double insetX = 0.0;  // points and lines stand this far inside the plot's frame
    double insetY = 0.0;
};

inline constexpr const char* kTimeAxisTitle = "Season (1 November to 31 October)";

// The layout of `model` in `area`. With `withTitle` the site's name heads the chart (a saved
// image stands alone; in the dialog and the report the site is named beside it).
[[nodiscard]] SampleChartLayout layoutSampleChart(const SampleChartModel& model,
                                                  const ChartBox& area,
                                                  const ChartTextMeasure& measure, bool withTitle);

// "1", "10", "0.1": a decade as the value axis writes it.
[[nodiscard]] std::string decadeText(int exponent);

// The text of the note over the plot: "Shaded: the five seasons 2015 to 2019".
[[nodiscard]] std::string windowNoteText(const SampleChartModel& model);

}  // namespace kelpwise
