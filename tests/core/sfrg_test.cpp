/*
 * Checks how a site's SIC category and MAC grade combine into one SFRG grade and its text. The
 * expected results stand in a 6 by 5 table, and the fixture feeds each cell into a site of an
 * AssessmentApp: it picks a primary impact row, from which the site derives the category, and sets
 * the MAC grade directly. calculateSfrg must run after both inputs are set, and
 * applyIrreconcilableFollowup after a calculation that returned true. The last two tests call the
 * grade functions alone, without an app.
 */
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

#include "assessment/assessment_app.h"

namespace kelpwise {
namespace {

// A freshwater row of each SIC category, Very Low to no grade.
constexpr std::array<int, 6> kFreshwaterRowOfCategory{0, 12, 3, 2, 1, 19};
// A marine row of each category.
constexpr std::array<int, 6> kMarineRowOfCategory{15, 14, 8, 9, 16, 18};

// Plain numbers keep the table readable as a matrix. SIC 5 and MAC 4 stand for an input that has
// no grade yet.
struct Cell {
    int sic;  // SicCategory
    int mac;  // MacGrade
    SfrgGrade grade;
    const char* text;
};

// Written from the grade table, column by column within each SIC row.
using enum SfrgGrade;
// A missing input outranks the other one's value: MAC 4 gives MacRequired for SIC 0 to 4, SIC 5
// gives SicRequired for MAC 0 to 3, and {5, 4} gives BothRequired. Grade and text are both listed
// because four different grades share the text Followup.
constexpr Cell kCells[] = {
    {0, 0, VeryGood, "Very Good"},
    {0, 1, VeryGood, "Very Good"},
    {0, 2, FollowupGoodFair, "Followup"},
    {0, 3, FollowupFairPoor, "Followup"},
    {0, 4, MacRequired, "No SFRG Grade: MAC Grade Required"},
    {1, 0, VeryGood, "Very Good"},
    {1, 1, Good, "Good"},
    {1, 2, Fair, "Fair"},
    {1, 3, FollowupFairPoor, "Followup"},
    {1, 4, MacRequired, "No SFRG Grade: MAC Grade Required"},
    {2, 0, FollowupVeryGoodGood, "Followup"},
    {2, 1, Good, "Good"},
    {2, 2, Fair, "Fair"},
    {2, 3, Poor, "Poor"},
    {2, 4, MacRequired, "No SFRG Grade: MAC Grade Required"},
    {3, 0, FollowupFairPoor, "Followup"},
    {3, 1, FollowupFairPoor, "Followup"},
    {3, 2, Poor, "Poor"},
    {3, 3, VeryPoor, "Very Poor"},
    {3, 4, MacRequired, "No SFRG Grade: MAC Grade Required"},
    {4, 0, FollowupPoorVeryPoor, "Followup"},
    {4, 1, FollowupPoorVeryPoor, "Followup"},
    {4, 2, FollowupPoorVeryPoor, "Followup"},
    {4, 3, VeryPoor, "Very Poor"},
    {4, 4, MacRequired, "No SFRG Grade: MAC Grade Required"},
    {5, 0, SicRequired, "No SFRG Grade: SIC Grade Required"},
    {5, 1, SicRequired, "No SFRG Grade: SIC Grade Required"},
    {5, 2, SicRequired, "No SFRG Grade: SIC Grade Required"},
    {5, 3, SicRequired, "No SFRG Grade: SIC Grade Required"},
    {5, 4, BothRequired, "No SFRG Grade: SIC and MAC Grades Required"},
};

struct SfrgTest : ::testing::Test {
    AssessmentApp app;

    // sic indexes the row tables unchecked, so it must lie in 0 to 5. Row numbers differ between
    // the environments: category 3 is row 2 in freshwater but row 9 in marine.
    void setInputs(SiteAssessment& site, int sic, int mac) {
        const auto row = static_cast<std::size_t>(sic);
        if (site.environment() == Environment::Freshwater) {
            site.freshwaterChecklist().impacts.primaryImpact = kFreshwaterRowOfCategory[row];
        } else {
            site.marineChecklist().impacts.primaryImpact = kMarineRowOfCategory[row];
        }
        // Ties the row tables to the categories the site derives, so a renumbered impact row shows
        // up here and not as a puzzling grade later. A failed ASSERT_EQ leaves this helper before
        // the MAC grade is set.
        ASSERT_EQ(static_cast<int>(site.primaryImpactRow().category), sic);
        site.mac.grade = static_cast<MacGrade>(mac);
    }
};

TEST_F(SfrgTest, EveryMatrixCellInBothEnvironments) {
    for (SiteAssessment* site : {&app.freshwaterAssessment, &app.marineAssessment}) {
        for (const Cell& cell : kCells) {
            setInputs(*site, cell.sic, cell.mac);
            // One site goes through all 30 cells, so the result must not depend on the grade left
            // by the cell before.
            const bool followup = site->calculateSfrg();
            EXPECT_EQ(site->sfrgGrade, cell.grade) << cell.sic << "," << cell.mac;
            EXPECT_EQ(site->sfrgGradeText, cell.text) << cell.sic << "," << cell.mac;
            // The std::string makes this compare characters; two plain char pointers would compare
            // addresses.
            EXPECT_EQ(followup, std::string{cell.text} == "Followup")
                << cell.sic << "," << cell.mac;
        }
    }
}

TEST_F(SfrgTest, NothingEnteredAsksForBothGrades) {
    // Same outcome as cell {5, 4}, but reached from an untouched app, so it also pins the starting
    // values.
    EXPECT_FALSE(app.freshwaterAssessment.calculateSfrg());
    EXPECT_EQ(app.freshwaterAssessment.sfrgGrade, BothRequired);
    EXPECT_EQ(app.freshwaterAssessment.sfrgGradeText, "No SFRG Grade: SIC and MAC Grades Required");
}

TEST_F(SfrgTest, IrreconcilableFollowupSettlesOnThePoorerGrade) {
    struct Case {
        int sic;
        int mac;
        SfrgGrade settled;
        const char* text;
    };
    SiteAssessment& site = app.marineAssessment;
    // One case for each of the four follow-ups: {0, 2}, for example, opens as FollowupGoodFair and
    // settles on Fair.
    for (const Case& c : {Case{2, 0, Good, "Good"}, Case{0, 2, Fair, "Fair"},
                          Case{0, 3, Poor, "Poor"}, Case{4, 1, VeryPoor, "Very Poor"}}) {
        setInputs(site, c.sic, c.mac);
        ASSERT_TRUE(site.calculateSfrg());
        // Kept because settling overwrites sfrgGrade, and the recalculation below must bring this
        // value back.
        const SfrgGrade open = site.sfrgGrade;
        site.applyIrreconcilableFollowup();
        EXPECT_EQ(site.sfrgGrade, c.settled);
        EXPECT_EQ(site.sfrgGradeText, c.text);
        // Calculating again starts from the matrix, not from the settled grade.
        EXPECT_TRUE(site.calculateSfrg());
        EXPECT_EQ(site.sfrgGrade, open);
        EXPECT_EQ(site.sfrgGradeText, "Followup");
    }
}

// Each grade's text; only the four between two grades are follow-ups, each settling on the
// poorer of its two.
TEST(SfrgText, EveryGradeItsTextAndEveryFollowupItsPoorerGrade) {
    struct Row {
        SfrgGrade grade;
        const char* text;
        std::optional<SfrgGrade> settlesOn;
    };
    const Row rows[] = {
        {VeryGood, "Very Good", {}},
        {FollowupVeryGoodGood, "Followup", Good},
        {Good, "Good", {}},
        {FollowupGoodFair, "Followup", Fair},
        {Fair, "Fair", {}},
        {FollowupFairPoor, "Followup", Poor},
        {Poor, "Poor", {}},
        {FollowupPoorVeryPoor, "Followup", VeryPoor},
        {VeryPoor, "Very Poor", {}},
        {MacRequired, "No SFRG Grade: MAC Grade Required", {}},
        {SicRequired, "No SFRG Grade: SIC Grade Required", {}},
        {BothRequired, "No SFRG Grade: SIC and MAC Grades Required", {}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(describeSfrgGrade(row.grade), row.text) << static_cast<int>(row.grade);
        EXPECT_EQ(isFollowup(row.grade), row.settlesOn.has_value()) << static_cast<int>(row.grade);
        // oneStepPoorer is checked for follow-ups alone; the other rows leave settlesOn empty.
        if (row.settlesOn) {
            EXPECT_EQ(oneStepPoorer(row.grade), *row.settlesOn) << static_cast<int>(row.grade);
        }
    }
}

TEST(SfrgText, IndicesOutsideTheTableAreUndetermined) {
    // -1 and 12 test both ends of the table, 1000 a value far past it.
    EXPECT_EQ(describeSfrgGrade(static_cast<SfrgGrade>(-1)), "No Grade Determined");
    EXPECT_EQ(describeSfrgGrade(static_cast<SfrgGrade>(12)), "No Grade Determined");
    EXPECT_EQ(describeSfrgGrade(static_cast<SfrgGrade>(1000)), "No Grade Determined");
    // Valid grades still get their own text, so the fallback is not simply given to everything.
    EXPECT_EQ(describeSfrgGrade(VeryPoor), "Very Poor");
    EXPECT_EQ(describeSfrgGrade(SicRequired), "No SFRG Grade: SIC Grade Required");
}

}  // namespace
}  // namespace kelpwise
