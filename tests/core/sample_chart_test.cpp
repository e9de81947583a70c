/*
 * Checks the model behind the sample chart, before any layout: day numbers, points, labelled
 * lines, the window of five seasons, the value range and the hover text. Most tests fill a
 * MacAssessment by hand, call buildSampleChart and compare the model's fields; the last two import
 * a real file and compare the model with the exceedance table and the season history. The day
 * conversions come first because the later tests use daysFromCivil for their expected values.
 * Limit lines appear once there is a sample, and percentiles once the results are shown or
 * WhenAssessed is passed.
 */
#include "report/sample_chart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/recording_messages.h"
#include "mac/mac_history.h"
#include "mac/mac_import.h"
#include "sample_builders.h"

namespace kelpwise {
namespace {

using testing::sampleOn;

TEST(ChartDays, CountFromTheFirstOfJanuary1970) {
    struct Case {
        CivilDate date;
        int days;
    };
    // The day before day 0 is -1. The year 2000 has a 29 February, 11016 and then 11017, while
    // 1900 has none: from -25567 to -25508 is 59 days, 31 + 28. 31 October and 1 November 2024 lie
    // on either side of a season's start.
    const std::vector<Case> cases{
        {{1970, 1, 1}, 0},      {{1969, 12, 31}, -1},    {{2000, 3, 1}, 11017},
        {{2000, 2, 29}, 11016}, {{1900, 1, 1}, -25567},  {{1900, 3, 1}, -25508},
        {{2024, 11, 1}, 20028}, {{2024, 10, 31}, 20027}, {{2100, 12, 31}, 47846},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(daysFromCivil(c.date.year, c.date.month, c.date.day), c.days)
            << c.date.year << '-' << c.date.month << '-' << c.date.day;
        EXPECT_EQ(civilFromDays(c.days), c.date) << c.days;
    }
}

TEST(ChartDays, EveryDayFrom1900To2100ReadsBackAsItself) {
    // Starts from a value the table above holds and goes up by one for each calendar day, 73414 in
    // all, so a gap or a repeat shows on the day it happens.
    int expected = daysFromCivil(1900, 1, 1);
    for (int year = 1900; year <= 2100; ++year) {
        for (int month = 1; month <= 12; ++month) {
            for (int day = 1; day <= 31 && isCalendarDate(year, month, day); ++day) {
                ASSERT_EQ(daysFromCivil(year, month, day), expected) << year << '-' << month;
                ASSERT_EQ(civilFromDays(expected), (CivilDate{year, month, day}));
                ++expected;
            }
        }
    }
}

TEST(SampleChart, WithoutSamplesItIsEmptyAndSaysSo) {
    const MacAssessment mac(Environment::Freshwater);
    const SampleChartModel chart = buildSampleChart(mac);
    EXPECT_TRUE(chart.empty);
    EXPECT_EQ(chart.emptyText, "No samples imported");
    EXPECT_TRUE(chart.points.empty());
    // The limits follow from the environment alone, yet an empty chart leaves them out too. That
    // is why the tests of lines add a sample first.
    EXPECT_TRUE(chart.lines.empty());
    EXPECT_TRUE(chart.seasonBoundaries.empty());
}

MacSample sampleWith(double count, std::string_view text, bool less, bool greater, char depth,
                     char method = 'A') {
    // count is given as the record stores it, already doubled for depth D, while text is the field
    // as read: 20 goes with "10". sampleOn doubles nothing and writes countText from the count, so
    // the text has to be assigned after it. The date is fixed because the point and hover tests
    // expect 14 July 2023.
    MacSample sample = sampleOn(2023, 7, 14, count);
    sample.countText = text;
    sample.lessThan = less;
    sample.greaterThan = greater;
    sample.depth = depth;
    sample.method = method;
    return sample;
}

TEST(SampleChart, EachSampleIsAPointOfItsKind) {
    struct Case {
        MacSample sample;
        double value;
        ChartMarker marker;
        bool depthD;
        bool atFloor;
    };
    // value is where the point is drawn. atFloor marks a count that had to be raised: 0.4 moves up
    // to 0.5 and is marked, while 0.5 stands there by itself and is not.
    const std::vector<Case> cases{
        {sampleWith(90, "90", false, false, 'S'), 90, ChartMarker::Plain, false, false},
        {sampleWith(10, "<10", true, false, 'S'), 10, ChartMarker::LessThan, false, false},
        {sampleWith(2000, ">2000", false, true, 'S'), 2000, ChartMarker::GreaterThan, false, false},
        // Depth D: the doubled count the calculation uses.
        {sampleWith(20, "10", false, false, 'D'), 20, ChartMarker::Plain, true, false},
        {sampleWith(4, "<2", true, false, 'D'), 4, ChartMarker::LessThan, true, false},
        // A log axis has no 0: counts below 0.5 stand at 0.5, marked.
        {sampleWith(0, "0", false, false, 'S'), 0.5, ChartMarker::Plain, false, true},
        {sampleWith(0.4, "0.4", false, false, 'S'), 0.5, ChartMarker::Plain, false, true},
        {sampleWith(0, "<0", true, false, 'D'), 0.5, ChartMarker::LessThan, true, true},
        {sampleWith(0.5, "0.5", false, false, 'S'), 0.5, ChartMarker::Plain, false, false},
        {sampleWith(0.7, "0.7", false, false, 'S'), 0.7, ChartMarker::Plain, false, false},
    };
    for (const Case& c : cases) {
        MacAssessment mac(Environment::Marine);
        mac.samples = {sampleOn(2020, 1, 1), c.sample};
        const SampleChartModel chart = buildSampleChart(mac);
        ASSERT_FALSE(chart.empty);
        ASSERT_EQ(chart.points.size(), 2U);
        const ChartPoint& point = chart.points[1];
        const std::string name{c.sample.countText.view()};
        EXPECT_EQ(point.day, daysFromCivil(2023, 7, 14)) << name;
        EXPECT_DOUBLE_EQ(point.value, c.value) << name;
        EXPECT_EQ(point.marker, c.marker) << name;
        EXPECT_EQ(point.depthD, c.depthD) << name;
        EXPECT_EQ(point.atFloor, c.atFloor) << name;
        EXPECT_EQ(point.countText, c.sample.countText) << name;
    }
}

TEST(SampleChart, PointsKeepTheDataSetsOrder) {
    MacAssessment mac(Environment::Freshwater);
    // Sorted neither by date nor by count, so any sorting on the way would show: point i has to
    // remain the point of sample i.
    mac.samples = {sampleOn(2022, 5, 2, 30), sampleOn(2019, 1, 9, 7), sampleOn(2022, 5, 1, 800)};
    const SampleChartModel chart = buildSampleChart(mac);
    ASSERT_EQ(chart.points.size(), 3U);
    EXPECT_EQ(chart.points[0].day, daysFromCivil(2022, 5, 2));
    EXPECT_EQ(chart.points[1].day, daysFromCivil(2019, 1, 9));
    EXPECT_EQ(chart.points[2].value, 800);
}

TEST(SampleChart, ThresholdsAndGradeLimitsAreLabelledLinesFromLowToHigh) {
    struct Case {
        Environment environment;
        std::vector<ChartLine> lines;
    };
    using enum ChartLineKind;
    // A threshold and a grade limit of equal value share one line: in fresh water 260 and 550
    // carry both names and take the kind Threshold, which leaves three lines. No marine values
    // coincide, which gives five. Whole vectors are compared, so the order counts too.
    const std::vector<Case> cases{
        {Environment::Freshwater,
         {{130, "A/B limit 130", GradeLimit},
          {260, "260 (lower threshold), B/C limit 260", Threshold},
          {550, "550 (upper threshold), C/D limit 550", Threshold}}},
        {Environment::Marine,
         {{40, "A/B limit 40", GradeLimit},
          {140, "140 (lower threshold)", Threshold},
          {200, "B/C limit 200", GradeLimit},
          {280, "280 (upper threshold)", Threshold},
          {500, "C/D limit 500", GradeLimit}}},
    };
    for (const Case& c : cases) {
        MacAssessment mac(c.environment);
        mac.samples = {sampleOn(2020, 1, 1)};
        EXPECT_EQ(buildSampleChart(mac).lines, c.lines);
    }
}

TEST(SampleChart, TheValueTitleNamesTheIndicator) {
    MacAssessment fresh(Environment::Freshwater);
    MacAssessment marine(Environment::Marine);
    EXPECT_EQ(buildSampleChart(fresh).valueTitle, "E. coli / 100 mL (log scale)");
    EXPECT_EQ(buildSampleChart(marine).valueTitle, "Enterococci / 100 mL (log scale)");
}

TEST(SampleChart, ThePercentileIsALineOnceTheResultsAreShown) {
    struct Case {
        bool resultsShown;
        MacGrade grade;
        double percentile;
        const char* label;  // nullptr: no line
        double value;
    };
    // The line stands at the full value and the label is rounded to one decimal: 212.34 is
    // labelled 212.3, and 3.06 becomes 3.1.
    const std::vector<Case> cases{
        {false, MacGrade::B, 212.34, nullptr, 0},
        {true, MacGrade::B, 212.34, "Hazen 95th percentile 212.3", 212.34},
        {true, MacGrade::A, 3.06, "Hazen 95th percentile 3.1", 3.06},
        // A percentile below the floor stands on it, its label says the real value.
        {true, MacGrade::A, 0.2, "Hazen 95th percentile 0.2", 0.5},
        // Shown, but not graded (too few samples): nothing to draw.
        {true, MacGrade::None, 0.0, nullptr, 0},
    };
    for (const Case& c : cases) {
        MacAssessment mac(Environment::Freshwater);
        mac.samples = {sampleOn(2020, 1, 1)};
        mac.resultsShown = c.resultsShown;
        mac.grade = c.grade;
        mac.hazenPercentile = c.percentile;
        const std::vector<ChartLine> lines = buildSampleChart(mac).lines;
        // Fresh water has three lines of its own and the percentile makes a fourth. It comes after
        // them whatever its value: 3.06 is far below the A/B limit of 130 and is still last, so
        // lines.back() finds it.
        ASSERT_EQ(lines.size(), c.label != nullptr ? 4U : 3U) << c.percentile;
        if (c.label != nullptr) {
            EXPECT_EQ(lines.back(), (ChartLine{c.value, c.label, ChartLineKind::Percentile}));
        } else {
            EXPECT_NE(lines.back().kind, ChartLineKind::Percentile);
        }
    }
}

TEST(SampleChart, TheWindowIsTheFiveSeasonsUpToTheLatestSamplesSeason) {
    struct Case {
        const char* name;
        std::vector<MacSample> samples;
        int latestSeason;
        int firstSeason;
    };
    // firstSeason is the earlier of the oldest sample's season and the first season of the window.
    // A sample of 2016 stretches the axis back to 2016; with samples of season 2024 alone it
    // starts at 2024 - 4 = 2020.
    const std::vector<Case> cases{
        {"31 October ends season 2024", {sampleOn(2024, 10, 31), sampleOn(2016, 3, 1)}, 2024, 2016},
        {"1 November starts season 2025",
         {sampleOn(2016, 3, 1), sampleOn(2024, 11, 1), sampleOn(2024, 10, 31)},
         2025,
         2016},
        // Fewer than five seasons of data: the axis still shows the whole window.
        {"one season", {sampleOn(2024, 2, 1), sampleOn(2023, 12, 24)}, 2024, 2020},
        {"older samples first", {sampleOn(2019, 1, 1), sampleOn(2018, 11, 1)}, 2019, 2015},
    };
    for (const Case& c : cases) {
        MacAssessment mac(Environment::Freshwater);
        mac.samples = c.samples;
        const SampleChartModel chart = buildSampleChart(mac);
        EXPECT_EQ(chart.latestSeason, c.latestSeason) << c.name;
        // A season begins on 1 November of the year before its name, so for 2024 the window runs
        // from 1 November 2019 up to 1 November 2024.
        EXPECT_EQ(chart.windowStart, daysFromCivil(c.latestSeason - 5, 11, 1)) << c.name;
        EXPECT_EQ(chart.windowEnd, daysFromCivil(c.latestSeason, 11, 1)) << c.name;
        EXPECT_EQ(chart.firstSeason, c.firstSeason) << c.name;
        std::vector<int> boundaries;
        // Goes one past the latest season to get its end as well: 2016 to 2024 are nine seasons
        // with ten boundaries, from 1 November 2015 to 1 November 2024.
        for (int season = c.firstSeason; season <= c.latestSeason + 1; ++season) {
            boundaries.push_back(daysFromCivil(season - 1, 11, 1));
        }
        EXPECT_EQ(chart.seasonBoundaries, boundaries) << c.name;
        for (const ChartPoint& point : chart.points) {
            EXPECT_GE(point.day, chart.seasonBoundaries.front()) << c.name;
            EXPECT_LT(point.day, chart.seasonBoundaries.back()) << c.name;
        }
    }
}

// After a failed import the record's latestSeason is 0 and the previous set is back: the
// window is the restored samples' own.
TEST(SampleChart, TheWindowComesFromTheSamplesNotFromTheRecordsLatestSeason) {
    MacAssessment mac(Environment::Freshwater);
    mac.samples = {sampleOn(2010, 6, 1)};
    mac.latestSeason = 0;
    EXPECT_EQ(buildSampleChart(mac).latestSeason, 2010);
    // A value later than the samples must not move the window either; 1 June 2010 lies in season
    // 2010.
    mac.latestSeason = 2030;
    EXPECT_EQ(buildSampleChart(mac).latestSeason, 2010);
}

TEST(SampleChart, TheValueAxisHoldsEveryPointAndEveryLine) {
    struct Case {
        std::vector<double> counts;
        double percentile;  // 0: results not shown
        double lowest;
        double highest;
    };
    // The lines widen the range: 300 alone gives 130 to 550, the lowest and highest freshwater
    // lines, and 5 and 10000 reach beyond both. A count of 0 enters as the floor, 0.5, since a log
    // scale cannot hold it, and a shown percentile of 2400 raises the top.
    const std::vector<Case> cases{
        {{300}, 0, 130, 550},
        {{5, 10000}, 0, 5, 10000},
        {{0, 20}, 0, 0.5, 550},
        {{200, 300}, 2400, 130, 2400},
    };
    for (const Case& c : cases) {
        MacAssessment mac(Environment::Freshwater);
        for (double count : c.counts) {
            mac.samples.push_back(sampleOn(2020, 1, 1, count));
        }
        mac.resultsShown = c.percentile > 0;
        mac.grade = MacGrade::D;
        mac.hazenPercentile = c.percentile;
        const SampleChartModel chart = buildSampleChart(mac);
        EXPECT_DOUBLE_EQ(chart.lowestValue, c.lowest) << c.counts.front();
        EXPECT_DOUBLE_EQ(chart.highestValue, c.highest) << c.counts.front();
    }
}

TEST(SampleChart, HoveringAPointSaysDateCountMethodAndDepth) {
    struct Case {
        MacSample sample;
        const char* text;
    };
    // The count is shown as read, with a note where the chart uses another value: ">2000" at depth
    // D is held as 4000, and 0 is drawn at 0.5. A 0 at depth D gets the floor note but not the
    // doubling one.
    const std::vector<Case> cases{
        {sampleWith(90, "90", false, false, 'S'), "2023-07-14\nCount: 90\nMethod A, depth S"},
        {sampleWith(10, "<10", true, false, 'S', 'B'), "2023-07-14\nCount: <10\nMethod B, depth S"},
        {sampleWith(4000, ">2000", false, true, 'D'),
         "2023-07-14\nCount: >2000\nMethod A, depth D (counted double: 4000)"},
        {sampleWith(0, "0", false, false, 'S'),
         "2023-07-14\nCount: 0 (drawn at 0.5)\nMethod A, depth S"},
        {sampleWith(0, "0", false, false, 'D'),
         "2023-07-14\nCount: 0 (drawn at 0.5)\nMethod A, depth D"},
    };
    for (const Case& c : cases) {
        MacAssessment mac(Environment::Freshwater);
        mac.samples = {c.sample};
        const SampleChartModel chart = buildSampleChart(mac);
        ASSERT_EQ(chart.points.size(), 1U);
        EXPECT_EQ(chartPointText(chart.points.front()), c.text);
    }
}

// On a real file the chart's window is the exceedance table's five seasons, and every sample
// is a point.
TEST(SampleChart, AfterAnImportTheWindowIsTheTablesSeasons) {
    MacAssessment mac(Environment::Freshwater);
    RecordingMessages messages;
    ASSERT_EQ(importMacData(mac, KELPWISE_TEST_DATA "/sunnyside-beach-18W.csv", MacSource::DataFile,
                            messages)
                  .result,
              1);
    const SampleChartModel chart = buildSampleChart(mac);
    EXPECT_EQ(chart.points.size(), mac.samples.size());
    EXPECT_EQ(chart.latestSeason, mac.annualRows[0].season);
    EXPECT_EQ(chart.windowStart, daysFromCivil(mac.annualRows[4].season - 1, 11, 1));
    // Samples older than the window are points as well, so those inside it are counted apart
    // before the comparison with the table's total row.
    int inWindow = 0;
    for (const ChartPoint& point : chart.points) {
        inWindow += point.day >= chart.windowStart && point.day < chart.windowEnd ? 1 : 0;
    }
    EXPECT_EQ(inWindow, mac.annualRows[kTotalRowIndex].sampleSize);
}

// With the results, a step for each season's end: the percentile of the five seasons ending
// there, across that season, as the history has it; the value axis holds every step.
TEST(SampleChart, TheRollingPercentileStepsAcrossEverySeasonOnceTheResultsAreShown) {
    MacAssessment mac(Environment::Marine);
    RecordingMessages messages;
    ASSERT_EQ(importMacData(mac, KELPWISE_TEST_DATA "/marie-curtis-east-31W.csv",
                            MacSource::DataFile, messages)
                  .result,
              1);
    EXPECT_TRUE(buildSampleChart(mac).rollingPercentile.empty());  // not yet shown
    EXPECT_FALSE(buildSampleChart(mac, ChartPercentile::WhenAssessed).rollingPercentile.empty());
    mac.resultsShown = true;
    const SampleChartModel chart = buildSampleChart(mac);
    std::vector<ChartStep> expected;
    // The expected steps are rebuilt from the history. A season without a percentile gives no
    // step, not a step at zero. The step for 2024 would cover 1 November 2023 to 1 November 2024,
    // the last of the five seasons behind its value, and a value below kChartFloor is raised to
    // it, as points are.
    for (const SeasonGrade& row : macHistory(mac.samples, Environment::Marine)) {
        if (row.percentile) {
            expected.push_back({row.season, daysFromCivil(row.season - 1, 11, 1),
                                daysFromCivil(row.season, 11, 1),
                                std::max(row.percentile->value(), kChartFloor)});
        }
    }
    // More than five steps means the history goes back beyond the window. ASSERT also keeps back()
    // below from being called on an empty vector should the two lists agree.
    ASSERT_GT(expected.size(), 5U);
    EXPECT_EQ(chart.rollingPercentile, expected);
    // The latest step is the percentile the grade comes from.
    EXPECT_EQ(chart.rollingPercentile.back().value, mac.hazenPercentile);
    // Steps from before the window have to fit on the axis too, not just the one the grade comes
    // from.
    for (const ChartStep& step : chart.rollingPercentile) {
        EXPECT_GE(step.value, chart.lowestValue);
        EXPECT_LE(step.value, chart.highestValue);
    }
}

}  // namespace
}  // namespace kelpwise
