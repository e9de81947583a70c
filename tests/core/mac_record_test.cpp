/*
 * Checks a MacAssessment by itself, without files or messages: the values it starts with, what
 * restorePreviousSamples does to its samples and results, and the texts for grades and kinds of
 * data set.
 */
#include <gtest/gtest.h>

#include "mac/mac_assessment.h"
#include "sample_builders.h"

namespace kelpwise {
namespace {

TEST(MacRecord, StartsEmptyWithSixZeroRowsAndNoGrade) {
    // Of the values checked here, only the report file name differs between the environments.
    for (auto [environment, reportName] : {std::pair{Environment::Freshwater, "FreshwaterMAC.csv"},
                                           std::pair{Environment::Marine, "MarineMAC.csv"}}) {
        const MacAssessment mac{environment};
        EXPECT_EQ(mac.annualRows.size(), 6U);
        for (const AnnualExceedanceRow& row : mac.annualRows) {
            EXPECT_EQ(row, AnnualExceedanceRow{});
        }
        EXPECT_EQ(mac.grade, MacGrade::None);
        EXPECT_EQ(mac.dataSetKind, DataSetKind::NotAssessed);
        EXPECT_EQ(mac.hazenPercentile, 0.0);
        EXPECT_EQ(mac.siteName, "No site location provided");
        EXPECT_EQ(mac.reportFileName, reportName);
        EXPECT_EQ(mac.dataFileName, "");
        EXPECT_FALSE(mac.dataLoaded);
        EXPECT_FALSE(mac.resultsShown);
    }
}

TEST(MacRecord, RestorePutsThePreviousSamplesBackInOrderAndClearsResults) {
    MacAssessment mac{Environment::Freshwater};
    mac.previousSamples = {testing::sampleOn(2001, 1, 1, 1.0), testing::sampleOn(2001, 1, 2, 2.0)};
    mac.samples = {testing::sampleOn(2005, 5, 5, 99.0)};
    // Each result gets a value other than its starting one, so a field that the restore fails to
    // clear shows up below.
    mac.hazenPercentile = 12.5;
    mac.grade = MacGrade::C;
    mac.dataSetKind = DataSetKind::Complete;
    mac.annualRows[0].sampleSize = 7;

    mac.restorePreviousSamples();

    // Two, not three: the previous samples replace the present one and are not appended to it.
    ASSERT_EQ(mac.samples.size(), 2U);
    EXPECT_EQ(mac.samples[0].count, 1.0);
    EXPECT_EQ(mac.samples[1].count, 2.0);
    EXPECT_TRUE(mac.previousSamples.empty());
    EXPECT_EQ(mac.hazenPercentile, 0.0);
    EXPECT_EQ(mac.grade, MacGrade::None);
    EXPECT_EQ(mac.dataSetKind, DataSetKind::NotAssessed);
    EXPECT_EQ(mac.annualRows[0], AnnualExceedanceRow{});
}

TEST(MacRecord, RestoreWithNothingPreviousLeavesNoSamples) {
    MacAssessment mac{Environment::Marine};
    mac.samples = {testing::sampleOn(2005, 5, 5)};
    // With previousSamples empty the present samples are dropped all the same, so a second restore
    // in a row would empty the record.
    mac.restorePreviousSamples();
    EXPECT_TRUE(mac.samples.empty());
}

TEST(MacTexts, EveryValueHasItsText) {
    EXPECT_EQ(gradeText(MacGrade::A), "A");
    EXPECT_EQ(gradeText(MacGrade::D), "D");
    EXPECT_EQ(gradeText(MacGrade::None), "No Grade");
    // A number that names no grade still gives a text, and it differs from the one for None. For
    // kinds of data set, such a number and NotAssessed share N/A.
    EXPECT_EQ(gradeText(static_cast<MacGrade>(7)), "N/A");
    EXPECT_EQ(dataSetKindText(DataSetKind::Complete),
              "Complete Data Set (5 years with at least 100 samples)");
    EXPECT_EQ(dataSetKindText(DataSetKind::Interim),
              "Interim Data Set (< 5 years, or < 100 samples used)");
    EXPECT_EQ(dataSetKindText(DataSetKind::NotAssessed), "N/A");
    EXPECT_EQ(dataSetKindText(static_cast<DataSetKind>(-1)), "N/A");
}

}  // namespace
}  // namespace kelpwise
