/*
 * Checks how a set of water samples is graded. buildAnnualTable counts samples and exceedances per
 * season, and calculateMac derives the percentile, the grade and the data set kind. Both read and
 * write one MacAssessment, so samples and latestSeason have to be set before either is called; the
 * fixture's evaluate keeps that order. The tests pin the bounds in both environments, the
 * five-season window and the refusal of small sets. The last test holds gradeSamples, which does
 * the work in one call, to the results of the two separate steps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "common/recording_messages.h"
#include "mac/mac_assessment.h"
#include "mac/mac_calculation.h"
#include "sample_builders.h"

namespace kelpwise {
namespace {

using testing::addSamples;
using testing::sampleOn;

// Compared whole with what calculateMac reports, so the line break and the space at the end of the
// text count too.
const RecordedMessage kInsufficientData{
    "Unable to complete due to insufficient data\n(a minimum set of 20 data points is required) ",
    "Insufficient Data"};

// Google Test builds a new fixture object for each test, so the messages and both assessments
// start fresh there. Within one test they keep what earlier calls left in them.
struct MacFixture : ::testing::Test {
    RecordingMessages messages;
    MacAssessment freshwater{Environment::Freshwater};
    MacAssessment marine{Environment::Marine};

    // What the import does once it has read every data line.
    bool evaluate(MacAssessment& mac, std::vector<MacSample> samples, int latestSeason) {
        // The old samples have to move out before the next line overwrites them: when a set is
        // refused, previousSamples is what comes back.
        mac.previousSamples = std::move(mac.samples);
        mac.samples = std::move(samples);
        mac.latestSeason = latestSeason;
        // A test may evaluate the same assessment several times, so rows from the last round are
        // cleared before the table is built again.
        mac.resetAnnualRows();
        buildAnnualTable(mac);
        return calculateMac(mac, messages);
    }
};

using AnnualTable = MacFixture;

TEST_F(AnnualTable, RowsCountDownFromTheLatestSeasonAndTotalTheFive) {
    std::vector<MacSample> samples;
    addSamples(samples, 2003, 3);
    samples.push_back(sampleOn(2002, 11, 15));  // season 2003
    addSamples(samples, 2001, 2);
    addSamples(samples, 1990, 4);  // older than the five seasons
    freshwater.samples = samples;
    freshwater.latestSeason = 2003;
    buildAnnualTable(freshwater);

    // Index 5 is the total row. Its season stays 0 and its size is 4 + 0 + 2 + 0 + 0 = 6, which
    // leaves out the four samples of 1990.
    const std::array<int, 6> seasons{2003, 2002, 2001, 2000, 1999, 0};
    const std::array<int, 6> sizes{4, 0, 2, 0, 0, 6};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(freshwater.annualRows[i].season, seasons[i]) << "row " << i;
        EXPECT_EQ(freshwater.annualRows[i].sampleSize, sizes[i]) << "row " << i;
    }
    EXPECT_EQ(freshwater.annualRows[1].percentCompliant, 0);  // an empty season keeps 0
    EXPECT_EQ(freshwater.annualRows[0].percentCompliant, 100);
    EXPECT_EQ(freshwater.samples.size(), 10U);  // old samples stay in the data set
    // Building the table does not grade: the grade and the kind keep their starting values until
    // the calculation runs.
    EXPECT_EQ(freshwater.grade, MacGrade::None);
    EXPECT_EQ(freshwater.dataSetKind, DataSetKind::NotAssessed);
}

// One sample's count, with the number of samples (0 or 1) expected in each of the two exceedance
// columns.
struct ThresholdCase {
    Environment environment;
    double count;
    int between;
    int above;
};

// Google Test finds PrintTo by argument-dependent lookup, so it must stay in the namespace of its
// parameter type. Without it a failing case would not be shown in readable form.
void PrintTo(const ThresholdCase& c, std::ostream* out) {
    *out << (c.environment == Environment::Freshwater ? "freshwater " : "marine ") << c.count;
}

// MacFixture already derives from ::testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class ExceedanceThresholds : public MacFixture,
                             public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(ExceedanceThresholds, AboveMeansStrictlyGreater) {
    const ThresholdCase& c = GetParam();
    MacAssessment& mac = c.environment == Environment::Freshwater ? freshwater : marine;
    // With a single sample in the latest season, row 0 and the total row must show the same
    // counts.
    mac.samples = {sampleOn(2003, 1, 1, c.count)};
    mac.latestSeason = 2003;
    buildAnnualTable(mac);
    EXPECT_EQ(mac.annualRows[0].exceedBetween, c.between);
    EXPECT_EQ(mac.annualRows[0].exceedAbove, c.above);
    EXPECT_EQ(mac.annualRows[kTotalRowIndex].exceedBetween, c.between);
    EXPECT_EQ(mac.annualRows[kTotalRowIndex].exceedAbove, c.above);
}

// Each bound is tried at its value and one above. Freshwater 260 counts nowhere, 261 and 550 count
// as between, and 551 moves to above and leaves between, so one sample never counts in both
// columns. The marine bounds are 140 and 280.
INSTANTIATE_TEST_SUITE_P(BothEnvironments, ExceedanceThresholds,
                         ::testing::Values(ThresholdCase{Environment::Freshwater, 260, 0, 0},
                                           ThresholdCase{Environment::Freshwater, 261, 1, 0},
                                           ThresholdCase{Environment::Freshwater, 550, 1, 0},
                                           ThresholdCase{Environment::Freshwater, 551, 0, 1},
                                           ThresholdCase{Environment::Freshwater, 600, 0,
                                                         1},  // depth D, field 300
                                           ThresholdCase{Environment::Marine, 140, 0, 0},
                                           ThresholdCase{Environment::Marine, 141, 1, 0},
                                           ThresholdCase{Environment::Marine, 280, 1, 0},
                                           ThresholdCase{Environment::Marine, 281, 0, 1}));

// The percentage must be right before it is truncated. For 4 of 5 above, 1 - 0.8 in double falls
// just under 0.2, and a hundred times that would truncate to 19 instead of 20. For 1 of 3 above,
// 66.67 becomes 66.
TEST_F(AnnualTable, PercentCompliantIsTheExactTruncatedPercentage) {
    struct Case {
        int size;
        int above;
        int expected;
    };
    for (const Case& c :
         {Case{5, 4, 20}, Case{20, 11, 45}, Case{3, 1, 66}, Case{7, 0, 100}, Case{7, 7, 0}}) {
        std::vector<MacSample> samples;
        // 1000 lies over the freshwater upper bound of 550 and 1 lies under both bounds, so
        // exactly c.above samples lower the compliance.
        addSamples(samples, 2003, c.above, 1000.0);
        addSamples(samples, 2003, c.size - c.above, 1.0);
        freshwater.samples = samples;
        freshwater.latestSeason = 2003;
        // The same assessment serves all the cases, so the rows of the case before are cleared
        // first.
        freshwater.resetAnnualRows();
        buildAnnualTable(freshwater);
        EXPECT_EQ(freshwater.annualRows[0].percentCompliant, c.expected)
            << c.above << " of " << c.size;
        EXPECT_EQ(freshwater.annualRows[kTotalRowIndex].percentCompliant, c.expected);
    }
}

using MacCalculation = MacFixture;

struct GradeCase {
    Environment environment;
    double percentile;
    MacGrade grade;
};

void PrintTo(const GradeCase& c, std::ostream* out) {
    *out << (c.environment == Environment::Freshwater ? "freshwater " : "marine ") << c.percentile
         << " gives " << gradeText(c.grade);
}

class GradeBounds : public MacFixture, public ::testing::WithParamInterface<GradeCase> {};

// The Hazen rank of the 95th percentile is 0.95 n + 0.5. For n = 20 that is 19.5, halfway between
// the 19th and the 20th sorted count.
TEST_P(GradeBounds, AtMostTheBoundKeepsTheBetterGrade) {
    const GradeCase& c = GetParam();
    MacAssessment& mac = c.environment == Environment::Freshwater ? freshwater : marine;
    // 20 samples: the percentile is the mean of the two largest.
    std::vector<MacSample> samples;
    addSamples(samples, 2003, 18, 1.0);
    // For a wanted percentile of 130.5 the two largest counts are 130 and 131, and their mean is
    // 130.5 again.
    samples.push_back(sampleOn(2003, 2, 1, c.percentile - 0.5));
    samples.push_back(sampleOn(2003, 2, 2, c.percentile + 0.5));
    ASSERT_TRUE(evaluate(mac, samples, 2003));
    // These halves and whole numbers are exact in binary, so plain equality holds without a
    // tolerance.
    EXPECT_EQ(mac.hazenPercentile, c.percentile);
    EXPECT_EQ(mac.grade, c.grade);
}

// A bound belongs to the better grade, and the next half step falls to the worse one. The
// freshwater bounds are 130, 260 and 550. The marine bounds 40, 200 and 500 are not the exceedance
// thresholds 140 and 280 used for the annual table, so the two sets must not be merged.
INSTANTIATE_TEST_SUITE_P(BothEnvironments, GradeBounds,
                         ::testing::Values(GradeCase{Environment::Freshwater, 130.0, MacGrade::A},
                                           GradeCase{Environment::Freshwater, 130.5, MacGrade::B},
                                           GradeCase{Environment::Freshwater, 260.0, MacGrade::B},
                                           GradeCase{Environment::Freshwater, 260.5, MacGrade::C},
                                           GradeCase{Environment::Freshwater, 550.0, MacGrade::C},
                                           GradeCase{Environment::Freshwater, 550.5, MacGrade::D},
                                           GradeCase{Environment::Marine, 40.0, MacGrade::A},
                                           GradeCase{Environment::Marine, 40.5, MacGrade::B},
                                           GradeCase{Environment::Marine, 200.0, MacGrade::B},
                                           GradeCase{Environment::Marine, 200.5, MacGrade::C},
                                           GradeCase{Environment::Marine, 500.0, MacGrade::C},
                                           GradeCase{Environment::Marine, 500.5, MacGrade::D}));

TEST_F(MacCalculation, TwentySamplesInOneSeasonAreAnInterimSet) {
    std::vector<MacSample> samples;
    addSamples(samples, 2003, 18, 10.0);
    samples.push_back(sampleOn(2003, 3, 1, 100.0));
    samples.push_back(sampleOn(2003, 3, 2, 300.0));
    ASSERT_TRUE(evaluate(freshwater, samples, 2003));
    // The two largest counts are 100 and 300, so the percentile is 200: over the bound of 130 for
    // A and within the 260 for B.
    EXPECT_EQ(freshwater.hazenPercentile, 200.0);
    EXPECT_EQ(freshwater.grade, MacGrade::B);
    EXPECT_EQ(freshwater.dataSetKind, DataSetKind::Interim);
    EXPECT_TRUE(messages.entries.empty());
}

TEST_F(MacCalculation, CompleteNeedsAHundredSamplesAndEveryOneOfTheFiveSeasons) {
    struct Case {
        std::array<int, 5> perSeason;  // 2007 down to 2003
        DataSetKind expected;
    };
    // The first two sets reach exactly 100 samples with no season empty. The third also has 100,
    // but none in 2005; the fourth covers the five seasons with only 99; the last has 100 in a
    // single season.
    for (const Case& c : {Case{{96, 1, 1, 1, 1}, DataSetKind::Complete},
                          Case{{20, 20, 20, 20, 20}, DataSetKind::Complete},
                          Case{{97, 1, 0, 1, 1}, DataSetKind::Interim},
                          Case{{95, 1, 1, 1, 1}, DataSetKind::Interim},
                          Case{{100, 0, 0, 0, 0}, DataSetKind::Interim}}) {
        std::vector<MacSample> samples;
        for (int i = 0; i < 5; ++i) {
            addSamples(samples, 2007 - i, c.perSeason[static_cast<std::size_t>(i)]);
        }
        ASSERT_TRUE(evaluate(freshwater, samples, 2007));
        EXPECT_EQ(freshwater.dataSetKind, c.expected)
            << c.perSeason[0] << "," << c.perSeason[1] << "," << c.perSeason[2] << ","
            << c.perSeason[3] << "," << c.perSeason[4];
    }
}

TEST_F(MacCalculation, TheWindowIsTheFiveLatestSeasonsEvenWhenSomeAreEmpty) {
    std::vector<MacSample> samples;
    addSamples(samples, 1995, 30, 5000.0);  // older seasons must not fill the gap
    // The window runs from 1999 to 2003 and holds 10 + 10 = 20 samples, just enough. Both of its
    // largest counts are 20, so the percentile is 20; any sample of 1995 let in would raise it.
    addSamples(samples, 2003, 10, 10.0);
    addSamples(samples, 2001, 10, 20.0);
    // Out of date order: the latest sample, not the last line, names the latest season.
    std::swap(samples.front(), samples.back());
    ASSERT_TRUE(evaluate(freshwater, samples, 2003));
    EXPECT_EQ(freshwater.annualRows[kTotalRowIndex].sampleSize, 20);
    EXPECT_EQ(freshwater.hazenPercentile, 20.0);
    EXPECT_EQ(freshwater.grade, MacGrade::A);
}

TEST_F(MacCalculation, TooFewSamplesAreRefusedAndThePreviousDataSetComesBack) {
    std::vector<MacSample> earlier;
    addSamples(earlier, 1999, 3, 42.0);
    // evaluate moves these three samples to previousSamples, from where the refusal has to bring
    // them back.
    freshwater.samples = earlier;

    std::vector<MacSample> samples;
    addSamples(samples, 2003, 19, 700.0);
    // The set has 25 samples in all, but the six of 1990 lie outside the window. The 19 that
    // remain are one short, so the minimum applies to the window and not to the whole set.
    addSamples(samples, 1990, 6, 700.0);
    EXPECT_FALSE(evaluate(freshwater, samples, 2003));

    EXPECT_EQ(messages.entries, std::vector<RecordedMessage>{kInsufficientData});
    ASSERT_EQ(freshwater.samples.size(), 3U);
    EXPECT_EQ(freshwater.samples[0].count, 42.0);
    // The samples are handed back, not copied: previousSamples ends empty.
    EXPECT_TRUE(freshwater.previousSamples.empty());
    EXPECT_EQ(freshwater.hazenPercentile, 0.0);
    EXPECT_EQ(freshwater.grade, MacGrade::None);
    EXPECT_EQ(freshwater.dataSetKind, DataSetKind::NotAssessed);
    // evaluate had filled the table before the refusal, so these rows must have been cleared
    // again, the total row included.
    for (const AnnualExceedanceRow& row : freshwater.annualRows) {
        EXPECT_EQ(row, AnnualExceedanceRow{});
    }
}

TEST_F(MacCalculation, AnEmptyDataSetIsRefusedWithTheSameMessage) {
    // Called straight on a new assessment, with no table built and no previous samples, so what
    // comes back is empty too.
    EXPECT_FALSE(calculateMac(marine, messages));
    EXPECT_EQ(messages.entries, std::vector<RecordedMessage>{kInsufficientData});
    EXPECT_TRUE(marine.samples.empty());
}

// gradeSamples against the table and the calculation on their own, as the import of a table's
// site did them: the same table, grade, interval, extent, latest season, samples and messages.
TEST(GradeSamples, OnePassGivesWhatTheTableAndTheCalculationGive) {
    // The fixed seed makes runs repeatable on one standard library. The distributions may give
    // other numbers on another, so the expected results are worked out here and not written down.
    std::mt19937 random{2024};
    std::lognormal_distribution<double> lognormal{4.5, 1.5};
    std::uniform_int_distribution<int> month{1, 12};
    struct Case {
        std::size_t samples;
        int firstYear;
        int years;  // the seasons are spread over
    };
    // Too few, just enough, complete, some seasons empty, older samples beside the window,
    // a set beyond the worker's kept storage, and seasons all before season 1 (latest 0).
    const std::vector<Case> cases{{0, 2000, 1},   {5, 2000, 3},    {19, 2010, 2},
                                  {20, 2010, 1},  {21, 2010, 9},   {100, 2015, 5},
                                  {137, 2001, 4}, {400, 1990, 30}, {70000, 2000, 12},
                                  {40, -9, 5},    {60, -3, 6}};
    for (const Environment environment : {Environment::Freshwater, Environment::Marine}) {
        for (const Case& c : cases) {
            std::vector<MacSample> samples;
            for (std::size_t i = 0; i < c.samples; ++i) {
                const int year =
                    c.firstYear + std::uniform_int_distribution<int>{0, c.years - 1}(random);
                samples.push_back(testing::sampleOn(year, month(random),
                                                    1 + static_cast<int>(i % 28),
                                                    std::floor(lognormal(random))));
            }
            std::vector<MacSample> previous;
            testing::addSamples(previous, 1999, 3);

            MacAssessment expected{environment};
            RecordingMessages expectedMessages;
            expected.previousSamples = previous;
            expected.samples = samples;
            // Starting at 0 gives a set with only negative seasons the latest season 0, as with
            // the years -9 to -5. gradeSamples has to arrive at the same value.
            int latest = 0;
            for (const MacSample& sample : samples) {
                latest = std::max(latest, seasonOf(sample.year, sample.month));
            }
            expected.latestSeason = latest;
            buildAnnualTable(expected);
            const bool expectedGraded = calculateMac(expected, expectedMessages);

            MacAssessment mac{environment};
            RecordingMessages messages;
            // Both sides start with the same three earlier samples, so a refused set can be
            // followed through its restoration as well.
            mac.previousSamples = previous;
            mac.samples = samples;
            // Neither latestSeason nor the annual table is prepared here: gradeSamples has to work
            // out both from the samples.
            const bool graded = gradeSamples(mac, messages);

            const std::string where =
                "samples " + std::to_string(c.samples) + " from " + std::to_string(c.firstYear);
            EXPECT_EQ(graded, expectedGraded) << where;
            EXPECT_EQ(mac.latestSeason, expected.latestSeason) << where;
            EXPECT_EQ(mac.annualRows, expected.annualRows) << where;
            EXPECT_EQ(mac.hazenPercentile, expected.hazenPercentile) << where;
            EXPECT_EQ(mac.grade, expected.grade) << where;
            EXPECT_EQ(mac.certainty, expected.certainty) << where;
            EXPECT_EQ(mac.dataSetKind, expected.dataSetKind) << where;
            // For a refused set, such as the one of 19 samples, this compares the restored sets,
            // not the ones just graded.
            EXPECT_EQ(mac.samples.size(), expected.samples.size()) << where;
            EXPECT_EQ(messages.entries, expectedMessages.entries) << where;
        }
    }
}

}  // namespace
}  // namespace kelpwise
