/*
 * Turns a data set's samples into the model of a log-scale chart, with time as day numbers. One
 * pass over the samples makes the points and finds the range of seasons and values; the window
 * follows from the latest season, then come the limit lines and, if shown, the percentiles. Counts
 * and percentiles are raised to kChartFloor before they enter the value range, which is final only
 * after the last line is added. The hover text is made later from a finished point alone.
 */
#include "report/sample_chart.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "common/environment_table.h"
#include "mac/mac_environment.h"
#include "mac/mac_history.h"

namespace kelpwise {

namespace {

// Season 2019 runs from firstNovember(2018) up to, but not including, firstNovember(2019).
int firstNovember(int year) {
    return daysFromCivil(year, 11, 1);
}

ChartPoint pointOf(const MacSample& sample) {
    ChartPoint point;
    point.day = daysFromCivil(sample.year, sample.month, sample.day);
    // A NaN count fails the comparison too, and is drawn at the floor.
    point.atFloor = !(sample.count >= kChartFloor);
    point.value = point.atFloor ? kChartFloor : sample.count;
    point.countText = sample.countText;
    point.marker = sample.lessThan      ? ChartMarker::LessThan
                   : sample.greaterThan ? ChartMarker::GreaterThan
                                        : ChartMarker::Plain;
    point.depthD = sample.depth == 'D';
    point.method = sample.method;
    return point;
}

// The thresholds and grade limits from lowest to highest; a limit equal to a threshold joins
// its line, so no two labels are written over each other.
std::vector<ChartLine> limitLines(Environment environment) {
    const EnvironmentTable& table = environmentTable(environment);
    const MacEnvironment& grades = macEnvironment(environment);
    std::vector<ChartLine> lines{
        {table.lowerThreshold, thresholdText(table.lowerThreshold) + " (lower threshold)",
         ChartLineKind::Threshold},
        {table.upperThreshold, thresholdText(table.upperThreshold) + " (upper threshold)",
         ChartLineKind::Threshold},
        {static_cast<double>(grades.gradeABound), "A/B limit " + thresholdText(grades.gradeABound),
         ChartLineKind::GradeLimit},
        {static_cast<double>(grades.gradeBBound), "B/C limit " + thresholdText(grades.gradeBBound),
         ChartLineKind::GradeLimit},
        {static_cast<double>(grades.gradeCBound), "C/D limit " + thresholdText(grades.gradeCBound),
         ChartLineKind::GradeLimit},
    };
    // Stable, so where values tie the thresholds, listed first, stay ahead and give the merged
    // line its kind.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const ChartLine& a, const ChartLine& b) { return a.value < b.value; });
    std::vector<ChartLine> merged;
    for (ChartLine& line : lines) {
        // Comparing with the last line is enough once they are sorted. An upper threshold and a
        // C/D limit both at 550 become one line, whose label the layout splits again at the comma
        // and space.
        if (!merged.empty() && merged.back().value == line.value) {
            merged.back().label += ", " + line.label;
        } else {
            merged.push_back(std::move(line));
        }
    }
    return merged;
}

std::string percentileLabel(double percentile) {
    char number[64];
    std::snprintf(number, sizeof number, "%.1f", percentile);
    return std::string{"Hazen 95th percentile "} + number;
}

}  // namespace

CivilDate civilFromDays(int days) {
    // Counts from 1 March of year 0, so a leap day ends its year and the month formula needs no
    // leap case.
    const int z = days + 719468;
    // Rounds down below zero too: z = -1 gives era -1 and dayOfEra 146096, not a negative day.
    const int era = (z >= 0 ? z : z - 146096) / 146097;
    const int dayOfEra = z - era * 146097;
    const int yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int shifted = (5 * dayOfYear + 2) / 153;
    const int day = dayOfYear - (153 * shifted + 2) / 5 + 1;
    const int month = shifted < 10 ? shifted + 3 : shifted - 9;
    // January and February belong to the March-based year before, hence the added 1. Day 0 has era
    // 4, yearOfEra 369 and dayOfYear 306: 369 + 1600 + 1 = 1970, 1 January.
    return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

SampleChartModel buildSampleChart(const MacAssessment& mac, ChartPercentile percentile) {
    SampleChartModel model;
    model.title = mac.siteName;
    model.valueTitle = mac.environment() == Environment::Freshwater
                           ? "E. coli / 100 mL (log scale)"
                           : "Enterococci / 100 mL (log scale)";
    // Has to return before front() is called below; `empty` stays true, which the layout checks.
    if (mac.samples.empty()) {
        model.emptyText = kNoSamplesText;
        return model;
    }
    model.empty = false;
    model.points.reserve(mac.samples.size());
    int earliestSeason = seasonOf(mac.samples.front().year, mac.samples.front().month);
    int latestSeason = earliestSeason;
    double lowest = pointOf(mac.samples.front()).value;
    double highest = lowest;
    for (const MacSample& sample : mac.samples) {
        const ChartPoint& point = model.points.emplace_back(pointOf(sample));
        const int season = seasonOf(sample.year, sample.month);
        earliestSeason = std::min(earliestSeason, season);
        latestSeason = std::max(latestSeason, season);
        lowest = std::min(lowest, point.value);
        highest = std::max(highest, point.value);
    }
    // The table's five seasons: after a failed import the restored set's own latest season,
    // as the record's latestSeason is then 0.
    model.latestSeason = latestSeason;
    // With 2019 as the latest of five seasons, the window runs from 1 November 2014 to 1 November
    // 2019.
    model.windowStart = firstNovember(latestSeason - kMacSeasons);
    model.windowEnd = firstNovember(latestSeason);
    // Even a single sample gets the whole window on the axis; older samples extend it to the left.
    // Seasons 2015 to 2019 need six boundaries, one more than there are seasons.
    model.firstSeason = std::min(earliestSeason, latestSeason - kMacSeasons + 1);
    const int boundaries = latestSeason + 2 - model.firstSeason;
    model.seasonBoundaries.reserve(static_cast<std::size_t>(boundaries));
    for (int season = model.firstSeason; season <= latestSeason + 1; ++season) {
        model.seasonBoundaries.push_back(firstNovember(season - 1));
    }

    model.lines = limitLines(mac.environment());
    const bool shown = percentile == ChartPercentile::WhenAssessed
                           ? mac.dataSetKind != DataSetKind::NotAssessed
                           : mac.resultsShown;
    if (shown && mac.grade != MacGrade::None) {
        // Only the position is raised to the floor; the label keeps the actual figure.
        model.lines.push_back({std::max(mac.hazenPercentile, kChartFloor),
                               percentileLabel(mac.hazenPercentile), ChartLineKind::Percentile});
        for (const SeasonGrade& row : macHistory(mac.samples, mac.environment())) {
            // A season without a percentile leaves a gap in the steps. Steps are not in `lines`,
            // so they widen the value range here.
            if (row.percentile) {
                const double value = std::max(row.percentile->value(), kChartFloor);
                model.rollingPercentile.push_back(
                    {row.season, firstNovember(row.season - 1), firstNovember(row.season), value});
                lowest = std::min(lowest, value);
                highest = std::max(highest, value);
            }
        }
    }
    // Runs after the percentile line is added, so that line and limits beyond every count still
    // fit on the axis.
    for (const ChartLine& line : model.lines) {
        lowest = std::min(lowest, line.value);
        highest = std::max(highest, line.value);
    }
    model.lowestValue = lowest;
    model.highestValue = highest;
    return model;
}

std::string chartPointText(const ChartPoint& point) {
    const CivilDate date = civilFromDays(point.day);
    char day[32];
    std::snprintf(day, sizeof day, "%04d-%02d-%02d", date.year, date.month, date.day);
    std::string text = std::string{day} + "\nCount: " + point.countText.str();
    if (point.atFloor) {
        // Repeats kChartFloor as text, so the two must change together.
        text += " (drawn at 0.5)";
    }
    text += "\nMethod ";
    text += point.method;
    text += ", depth ";
    text += point.depthD ? 'D' : 'S';
    // At the floor the value is 0.5 and not the doubled count, so the note is left out.
    if (point.depthD && !point.atFloor) {
        text += " (counted double: " + thresholdText(point.value) + ")";
    }
    return text;
}

}  // namespace kelpwise
