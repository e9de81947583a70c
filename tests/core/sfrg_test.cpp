#include <gtest/gtest.h>

#include <array>
#include <string>

#include "assessment/assessment_app.h"

namespace kelpwise {
namespace {

// A freshwater row of each SIC category, Very Low to no grade.
constexpr std::array<int, 6> kFreshwaterRowOfCategory{0, 12, 3, 2, 1, 19};
// A marine row of each category.
constexpr std::array<int, 6> kMarineRowOfCategory{15, 14, 8, 9, 16, 18};

struct Cell {
    int sic;  // SicCategory
    int mac;  // MacGrade
    int index;
    const char* text;
};

// Written from the grade table, column by column within each SIC row.
constexpr Cell kCells[] = {
    {0, 0, 0, "Very Good"},
    {0, 1, 0, "Very Good"},
    {0, 2, 3, "Followup"},
    {0, 3, 5, "Followup"},
    {0, 4, 9, "No SFRG Grade: MAC Grade Required"},
    {1, 0, 0, "Very Good"},
    {1, 1, 2, "Good"},
    {1, 2, 4, "Fair"},
    {1, 3, 5, "Followup"},
    {1, 4, 9, "No SFRG Grade: MAC Grade Required"},
    {2, 0, 1, "Followup"},
    {2, 1, 2, "Good"},
    {2, 2, 4, "Fair"},
    {2, 3, 6, "Poor"},
    {2, 4, 9, "No SFRG Grade: MAC Grade Required"},
    {3, 0, 5, "Followup"},
    {3, 1, 5, "Followup"},
    {3, 2, 6, "Poor"},
    {3, 3, 8, "Very Poor"},
    {3, 4, 9, "No SFRG Grade: MAC Grade Required"},
    {4, 0, 7, "Followup"},
    {4, 1, 7, "Followup"},
    {4, 2, 7, "Followup"},
    {4, 3, 8, "Very Poor"},
    {4, 4, 9, "No SFRG Grade: MAC Grade Required"},
    {5, 0, 10, "No SFRG Grade: SIC Grade Required"},
    {5, 1, 10, "No SFRG Grade: SIC Grade Required"},
    {5, 2, 10, "No SFRG Grade: SIC Grade Required"},
    {5, 3, 10, "No SFRG Grade: SIC Grade Required"},
    {5, 4, 11, "No SFRG Grade: SIC and MAC Grades Required"},
};

struct SfrgTest : ::testing::Test {
    AssessmentApp app;

    void setInputs(SiteAssessment& site, int sic, int mac) {
        const auto row = static_cast<std::size_t>(sic);
        if (site.environment() == Environment::Freshwater) {
            site.freshwaterChecklist().primaryImpact = kFreshwaterRowOfCategory[row];
        } else {
            site.marineChecklist().primaryImpact = kMarineRowOfCategory[row];
        }
        ASSERT_EQ(static_cast<int>(site.primaryImpactRow().category), sic);
        site.mac.grade = static_cast<MacGrade>(mac);
    }
};

TEST_F(SfrgTest, EveryMatrixCellInBothEnvironments) {
    for (SiteAssessment* site : {&app.freshwaterAssessment, &app.marineAssessment}) {
        for (const Cell& cell : kCells) {
            setInputs(*site, cell.sic, cell.mac);
            const bool followup = site->calculateSfrg();
            EXPECT_EQ(site->sfrgGradeIndex, cell.index) << cell.sic << "," << cell.mac;
            EXPECT_EQ(site->sfrgGradeText, cell.text) << cell.sic << "," << cell.mac;
            EXPECT_EQ(followup, cell.index % 2 == 1 && cell.index < 8)
                << cell.sic << "," << cell.mac;
        }
    }
}

TEST_F(SfrgTest, NothingEnteredAsksForBothGrades) {
    EXPECT_FALSE(app.freshwaterAssessment.calculateSfrg());
    EXPECT_EQ(app.freshwaterAssessment.sfrgGradeIndex, 11);
    EXPECT_EQ(app.freshwaterAssessment.sfrgGradeText, "No SFRG Grade: SIC and MAC Grades Required");
}

TEST_F(SfrgTest, IrreconcilableFollowupSettlesOnThePoorerGrade) {
    struct Case {
        int sic;
        int mac;
        int settled;
        const char* text;
    };
    SiteAssessment& site = app.marineAssessment;
    for (const Case& c : {Case{2, 0, 2, "Good"}, Case{0, 2, 4, "Fair"}, Case{0, 3, 6, "Poor"},
                          Case{4, 1, 8, "Very Poor"}}) {
        setInputs(site, c.sic, c.mac);
        ASSERT_TRUE(site.calculateSfrg());
        const int open = site.sfrgGradeIndex;
        site.applyIrreconcilableFollowup();
        EXPECT_EQ(site.sfrgGradeIndex, c.settled);
        EXPECT_EQ(site.sfrgGradeText, c.text);
        // Calculating again starts from the matrix, not from the settled grade.
        EXPECT_TRUE(site.calculateSfrg());
        EXPECT_EQ(site.sfrgGradeIndex, open);
        EXPECT_EQ(site.sfrgGradeText, "Followup");
    }
}

TEST(SfrgText, IndicesOutsideTheTableAreUndetermined) {
    EXPECT_EQ(describeSfrgGrade(-1), "No Grade Determined");
    EXPECT_EQ(describeSfrgGrade(12), "No Grade Determined");
    EXPECT_EQ(describeSfrgGrade(1000), "No Grade Determined");
    EXPECT_EQ(describeSfrgGrade(8), "Very Poor");
    EXPECT_EQ(describeSfrgGrade(10), "No SFRG Grade: SIC Grade Required");
}

}  // namespace
}  // namespace kelpwise
