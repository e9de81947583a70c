#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mac/mac_assessment.h"

namespace kelpwise {

// Days from 1 January 1970 to a Gregorian date (negative before it), and back: the chart's
// time axis, on which every day is as wide as every other.
[[nodiscard]] constexpr int daysFromCivil(int year, int month, int day) {
    const int y = month <= 2 ? year - 1 : year;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yearOfEra = y - era * 400;
    const int dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

struct CivilDate {
    int year = 0;
    int month = 0;
    int day = 0;
    bool operator==(const CivilDate&) const = default;
};

[[nodiscard]] CivilDate civilFromDays(int days);

// A logarithmic axis has no room for 0: a count below this is drawn at it, marked as such.
inline constexpr double kChartFloor = 0.5;

enum class ChartMarker : std::uint8_t { Plain, LessThan, GreaterThan };

// One sample as the chart draws it.
struct ChartPoint {
    int day = 0;          // daysFromCivil of the sample's date
    double value = 0.0;   // the count the calculation uses (doubled for depth D), at least
                          // kChartFloor
    CountText countText;  // the count field as read, for the hover text
    ChartMarker marker = ChartMarker::Plain;
    bool depthD = false;
    bool atFloor = false;  // the count is below kChartFloor and drawn at it
    char method = 'A';
    bool operator==(const ChartPoint&) const = default;
};

enum class ChartLineKind : std::uint8_t { Threshold, GradeLimit, Percentile };

// A labelled horizontal line. Limits of the same value share one line and one label.
struct ChartLine {
    double value = 0.0;
    std::string label;
    ChartLineKind kind = ChartLineKind::Threshold;
    bool operator==(const ChartLine&) const = default;
};

// The percentile of the five seasons ending in one season, drawn across that season: the
// steps together show where the grade has been heading.
struct ChartStep {
    int season = 0;
    int startDay = 0;  // 1 November that starts the season
    int endDay = 0;    // the next 1 November
    double value = 0.0;
    bool operator==(const ChartStep&) const = default;
};

// What the MAC dialog's chart shows of a data set; the widget only draws it.
struct SampleChartModel {
    bool empty = true;
    std::string emptyText;           // said in place of the chart while it is empty
    std::string title;               // the site's name, heading a saved chart
    std::string valueTitle;          // what the counts are: "E. coli / 100 mL (log scale)"
    std::vector<ChartPoint> points;  // in the data set's order
    // The thresholds and grade limits from lowest to highest, then the Hazen percentile of
    // the window once the results are shown.
    std::vector<ChartLine> lines;
    // With the percentile, the one of every season's end that has one (mac_history.h).
    std::vector<ChartStep> rollingPercentile;
    // The five seasons up to the latest sample's season: from the 1 November that starts the
    // earliest of them to the one after the latest (exclusive).
    int latestSeason = 0;
    int windowStart = 0;
    int windowEnd = 0;
    // Every 1 November from the one that starts the earliest sample's season to windowEnd;
    // the first and the last are the time axis' ends.
    std::vector<int> seasonBoundaries;
    int firstSeason = 0;  // the season seasonBoundaries[0] starts; each next one starts the next
    // The value axis holds every point and every line.
    double lowestValue = kChartFloor;
    double highestValue = 1.0;
};

inline constexpr const char* kNoSamplesText = "No samples imported";

// When the chart draws the Hazen percentile: in the MAC dialog once its results are shown; in
// a report whenever the assessment holds one, as the report states it.
enum class ChartPercentile : std::uint8_t { WhenResultsShown, WhenAssessed };

// The chart of mac's samples, in one pass over them.
[[nodiscard]] SampleChartModel buildSampleChart(
    const MacAssessment& mac, ChartPercentile percentile = ChartPercentile::WhenResultsShown);

// What hovering over a point says: its date, its count as read, and method and depth.
[[nodiscard]] std::string chartPointText(const ChartPoint& point);

}  // namespace kelpwise
