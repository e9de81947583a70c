/*
 * Places charts of two data sets in four areas of different size and text pitch and checks that
 * labels, ticks, titles and points keep clear of one another. buildSampleChart turns an assessment
 * into a model of points and lines in days and counts, and layoutSampleChart fits that model into
 * an area's box with the area's text measure. Results have to be set on the assessment before the
 * model is built, or it has no percentile line. Expected positions come from the layout's own xOf
 * and yOf, so the tests hold relations between parts, not fixed coordinates.
 */
#include "report/sample_chart_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/recording_messages.h"
#include "mac/mac_import.h"
#include "sample_builders.h"

namespace kelpwise {
namespace {

using testing::sampleOn;

// Texts as a fixed-pitch font sets them: `pitch` per character, one line `line` high.
ChartTextMeasure fixedPitch(double pitch, double line) {
    // pitch is captured by value because the lambda lives on in areas() after this call. Widths
    // are plain products: "2024" at pitch 7 is 28 wide.
    return {line,
            [pitch](std::string_view text) { return pitch * static_cast<double>(text.size()); }};
}

struct Area {
    const char* name;
    ChartBox box;
    ChartTextMeasure measure;
};

// A small dialog, a roomy one, a saved image and a page of the report at 300 dots per inch.
const std::vector<Area>& areas() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    // The order matters: tests that need one area take areas()[1], the 820 by 330 dialog.
    static const std::vector<Area> kAreas{
        {"small dialog", {0, 0, 460, 190}, fixedPitch(6, 13)},
        {"dialog", {0, 0, 820, 330}, fixedPitch(7, 15)},
        {"saved image", {0, 0, 1200, 600}, fixedPitch(7, 15)},
        {"report page", {0, 0, 1990, 900}, fixedPitch(19, 38)},
    };
    return kAreas;
}

// The data sets: a real file of 18 seasons with the percentile shown, and a marine set with
// samples on the axis' very ends: the first day of its first season, at the floor, far above.
std::vector<std::pair<const char*, MacAssessment>> dataSets() {
    std::vector<std::pair<const char*, MacAssessment>> sets;
    MacAssessment fresh(Environment::Freshwater);
    RecordingMessages messages;
    // EXPECT, not ASSERT: ASSERT macros return without a value and do not compile in a function
    // that returns one. After a failed import the sets are still handed out.
    EXPECT_EQ(importMacData(fresh, KELPWISE_TEST_DATA "/sunnyside-beach-18W.csv",
                            MacSource::DataFile, messages)
                  .result,
              1);
    fresh.resultsShown = true;
    sets.emplace_back("sunnyside", std::move(fresh));

    MacAssessment marine(Environment::Marine);
    MacSample greater = sampleOn(2024, 10, 31, 1000);
    greater.greaterThan = true;
    MacSample floorD = sampleOn(2019, 11, 2, 0);
    floorD.depth = 'D';
    // 1 November 2019 opens season 2020 and 31 October 2024 closes season 2024, so the samples
    // span exactly the five seasons of the window. Counts 280, 140 and 500 equal marine line
    // values, which puts those points right on a line.
    marine.samples = {sampleOn(2019, 11, 1, 280), floorD, greater, sampleOn(2022, 1, 5, 140),
                      sampleOn(2023, 2, 1, 500)};
    marine.resultsShown = true;
    marine.grade = MacGrade::D;
    marine.hazenPercentile = 1000;
    marine.dataSetKind = DataSetKind::Complete;
    sets.emplace_back("marine ends", std::move(marine));
    return sets;
}

TEST(SampleChartLayout, LabelsStandInTheMarginClearOfEveryPointAndLine) {
    for (const auto& [setName, mac] : dataSets()) {
        const SampleChartModel model = buildSampleChart(mac);
        // Guards the premise: without the percentile there would be one label fewer to place and
        // the checks below would be easier to pass.
        ASSERT_EQ(model.lines.back().kind, ChartLineKind::Percentile) << setName;
        for (const Area& area : areas()) {
            SCOPED_TRACE(std::string{setName} + ", " + area.name);
            const SampleChartLayout layout = layoutSampleChart(model, area.box, area.measure, true);
            ASSERT_EQ(layout.lineLabels.size(), model.lines.size());
            ASSERT_EQ(layout.lineSpans.size(), model.lines.size());
            for (std::size_t i = 0; i < layout.lineLabels.size(); ++i) {
                const ChartLineLabel& label = layout.lineLabels[i];
                EXPECT_GE(label.box.left, layout.plot.right()) << model.lines[label.line].label;
                EXPECT_TRUE(area.box.contains(label.box)) << model.lines[label.line].label;
                for (std::size_t j = 0; j < i; ++j) {
                    EXPECT_FALSE(label.box.intersects(layout.lineLabels[j].box));
                }
                for (const ChartLineSpan& span : layout.lineSpans) {
                    EXPECT_FALSE(label.box.intersects(layout.lineBox(span)));
                }
                for (const ChartPoint& point : model.points) {
                    ASSERT_FALSE(label.box.intersects(layout.pointBox(point)))
                        << chartPointText(point);
                }
                EXPECT_FALSE(label.box.intersects(layout.titleBox));
            }
        }
    }
}

// The marine set is the strict case: points on the axis' first day, at the floor and above every
// limit must still have their whole marker box inside, so the scale has to leave room beyond the
// extreme values.
TEST(SampleChartLayout, EveryPointStandsInsideThePlotWithAMargin) {
    for (const auto& [setName, mac] : dataSets()) {
        const SampleChartModel model = buildSampleChart(mac);
        for (const Area& area : areas()) {
            SCOPED_TRACE(std::string{setName} + ", " + area.name);
            const SampleChartLayout layout =
                layoutSampleChart(model, area.box, area.measure, false);
            // The plot less one unit on each side; the width loses 2 because the left edge moves
            // in by 1 as well. A plot from 50 with width 700 leaves 51 to 749.
            const ChartBox inner{layout.plot.left + 1, layout.plot.top + 1, layout.plot.width - 2,
                                 layout.plot.height - 2};
            for (const ChartPoint& point : model.points) {
                ASSERT_TRUE(inner.contains(layout.pointBox(point))) << chartPointText(point);
            }
        }
    }
}

TEST(SampleChartLayout, ThePercentileSpansItsFiveSeasonsAndTheLimitsThePlot) {
    for (const auto& [setName, mac] : dataSets()) {
        const SampleChartModel model = buildSampleChart(mac);
        const Area& area = areas()[1];
        const SampleChartLayout layout = layoutSampleChart(model, area.box, area.measure, false);
        for (const ChartLineSpan& span : layout.lineSpans) {
            const ChartLine& line = model.lines[span.line];
            EXPECT_DOUBLE_EQ(span.y, layout.yOf(line.value)) << setName << line.label;
            if (line.kind == ChartLineKind::Percentile) {
                EXPECT_DOUBLE_EQ(span.left, layout.xOf(model.windowStart)) << setName;
                EXPECT_DOUBLE_EQ(span.right, layout.xOf(model.windowEnd)) << setName;
                // n seasons have n + 1 boundaries, so more than 10 means at least ten seasons.
                // With 18 seasons the window opens after 13 of them, about 72 percent across. The
                // marine set has 6 boundaries and its window covers them all, so the check cannot
                // apply there.
                if (model.seasonBoundaries.size() > 10) {  // more seasons than the window
                    EXPECT_GT(span.left, layout.plot.left + layout.plot.width / 2) << setName;
                }
            } else {
                EXPECT_DOUBLE_EQ(span.left, layout.plot.left) << setName << line.label;
                EXPECT_DOUBLE_EQ(span.right, layout.plot.right()) << setName << line.label;
            }
        }
    }
}

TEST(SampleChartLayout, DecadesAreNumberedFromOneAndTwoToNineTicked) {
    struct Case {
        std::vector<double> counts;
        std::vector<std::string> decades;
    };
    // Freshwater lines reach 550 whatever the counts.
    const std::vector<Case> cases{
        {{300}, {"1", "10", "100"}},
        {{5, 10000}, {"1", "10", "100", "1000", "10000"}},
        {{0, 20}, {"1", "10", "100"}},
        {{0.1, 20}, {"1", "10", "100"}},  // drawn at the floor, 0.5
    };
    for (const Case& c : cases) {
        MacAssessment mac(Environment::Freshwater);
        for (double count : c.counts) {
            mac.samples.push_back(sampleOn(2020, 1, 1, count));
        }
        const SampleChartModel model = buildSampleChart(mac);
        const Area& area = areas()[1];
        const SampleChartLayout layout = layoutSampleChart(model, area.box, area.measure, false);
        std::vector<std::string> decades;
        std::vector<double> minors;
        for (const ChartValueTick& tick : layout.valueTicks) {
            EXPECT_DOUBLE_EQ(tick.y, layout.yOf(tick.value));
            EXPECT_GE(tick.y, layout.plot.top);
            EXPECT_LE(tick.y, layout.plot.bottom());
            if (tick.major) {
                decades.push_back(tick.text);
                EXPECT_LE(tick.box.right(), layout.plot.left);
            } else {
                EXPECT_TRUE(tick.text.empty());
                minors.push_back(tick.value);
            }
        }
        // The whole list is compared, from the lowest decade up. For {300} the model's lowest
        // value is 130, yet 1 and 10 are numbered; for {0.1, 20} the values go down to 0.5 and
        // still no 0.1 is numbered.
        EXPECT_EQ(decades, c.decades) << c.counts.back();
        // Each whole decade below the highest one has its eight minor ticks.
        for (std::size_t d = 0; d + 1 < c.decades.size(); ++d) {
            // d serves as the exponent because every expected list begins with "1", the zeroth
            // power of ten.
            const double decade = std::pow(10.0, static_cast<double>(d));
            for (int step = 2; step <= 9; ++step) {
                const double value = step * decade;
                // Exactly one match rules out a missing tick and a doubled one; 1e-9 allows for
                // rounding. For decade 10 the values sought are 20, 30 and so on to 90.
                EXPECT_EQ(std::count_if(minors.begin(), minors.end(),
                                        [value](double m) { return std::abs(m - value) < 1e-9; }),
                          1)
                    << value;
            }
        }
    }
}

TEST(SampleChartLayout, DecadesAreWrittenOut) {
    EXPECT_EQ(decadeText(0), "1");
    EXPECT_EQ(decadeText(3), "1000");
    EXPECT_EQ(decadeText(-1), "0.1");
    EXPECT_EQ(decadeText(-2), "0.01");
}

TEST(SampleChartLayout, EverySeasonIsNamedAndNoNameCoversAnother) {
    for (const auto& [setName, mac] : dataSets()) {
        const SampleChartModel model = buildSampleChart(mac);
        // The last boundary is the end of the latest season, hence the - 1. The subtraction is
        // unsigned and would wrap for a model without samples, which has no boundaries.
        const std::size_t seasons = model.seasonBoundaries.size() - 1;
        for (const Area& area : areas()) {
            SCOPED_TRACE(std::string{setName} + ", " + area.name);
            // The small dialog is the tight case: 18 names of four digits at 6 per character, set
            // side by side, take 432 of its 460 width, and the margins beside the plot need room
            // too.
            const SampleChartLayout layout = layoutSampleChart(model, area.box, area.measure, true);
            ASSERT_EQ(layout.seasonLabels.size(), seasons);
            for (std::size_t i = 0; i < seasons; ++i) {
                const ChartSeasonLabel& label = layout.seasonLabels[i];
                EXPECT_EQ(label.text, std::to_string(model.firstSeason + static_cast<int>(i)));
                EXPECT_GT(label.x, layout.xOf(model.seasonBoundaries[i]));
                EXPECT_LT(label.x, layout.xOf(model.seasonBoundaries[i + 1]));
                EXPECT_GE(label.box.top, layout.plot.bottom());
                EXPECT_LE(label.box.bottom(), layout.timeTitleBox.top);
                if (i > 0) {
                    EXPECT_FALSE(label.box.intersects(layout.seasonLabels[i - 1].box));
                }
            }
            EXPECT_EQ(model.seasonBoundaries.back(), model.windowEnd);  // the latest is named
        }
    }
}

TEST(SampleChartLayout, BothAxesHaveTitlesAndASavedChartItsSite) {
    const auto sets = dataSets();
    const SampleChartModel model = buildSampleChart(sets.front().second);
    EXPECT_EQ(model.title, "Sunnyside Beach 18W");
    for (const Area& area : areas()) {
        SCOPED_TRACE(area.name);
        // Without a title its box must be empty, and the intersection checks on titleBox below
        // still run, so an empty box has to count as touching nothing.
        for (const bool withTitle : {false, true}) {
            const SampleChartLayout layout =
                layoutSampleChart(model, area.box, area.measure, withTitle);
            EXPECT_EQ(layout.titleBox.empty(), !withTitle);
            for (const ChartBox& box :
                 {layout.valueTitleBox, layout.timeTitleBox, layout.legendBox}) {
                EXPECT_FALSE(box.empty());
                EXPECT_TRUE(area.box.contains(box));
                EXPECT_FALSE(box.intersects(layout.plot));
            }
            EXPECT_FALSE(layout.titleBox.intersects(layout.plot));
            EXPECT_FALSE(layout.titleBox.intersects(layout.windowNoteBox));
            EXPECT_LE(layout.valueTitleBox.right(), layout.valueTicks.front().box.left);
            // The title fits its column, in full where there is room.
            EXPECT_LE(area.measure.width(layout.valueTitle), layout.valueTitleBox.height);
            // A title too long for its column is cut to a leading part of the full one. "E. coli /
            // 100 mL (log scale)" has 28 characters, 168 at pitch 6, in a dialog 190 high that
            // also holds the season names and the time title.
            EXPECT_TRUE(model.valueTitle.starts_with(layout.valueTitle));
            if (area.box.height >= 300) {
                EXPECT_EQ(layout.valueTitle, model.valueTitle);
            }
        }
    }
}

TEST(SampleChartLayout, AReportDrawsThePercentileWhereverTheAssessmentHoldsOne) {
    MacAssessment mac(Environment::Freshwater);
    mac.samples = {sampleOn(2020, 1, 1, 300)};
    mac.grade = MacGrade::C;
    mac.hazenPercentile = 300;
    mac.dataSetKind = DataSetKind::Complete;
    mac.resultsShown = false;  // Calculate MAC was not pressed in this run
    EXPECT_NE(buildSampleChart(mac).lines.back().kind, ChartLineKind::Percentile);
    // WhenAssessed goes by the assessment itself and not by resultsShown, which is still false
    // here.
    EXPECT_EQ(buildSampleChart(mac, ChartPercentile::WhenAssessed).lines.back(),
              (ChartLine{300, "Hazen 95th percentile 300.0", ChartLineKind::Percentile}));
    // Grade C and the percentile of 300 are still in the record, so it is dataSetKind alone that
    // takes the line away.
    mac.dataSetKind = DataSetKind::NotAssessed;
    EXPECT_NE(buildSampleChart(mac, ChartPercentile::WhenAssessed).lines.back().kind,
              ChartLineKind::Percentile);
}

}  // namespace
}  // namespace kelpwise
