/*
 * Checks how an AssessmentApp holds its freshwater and marine assessments: the defaults each
 * starts with, which of two names stands for the site, and that work on one leaves the other
 * alone. The fixture makes a new app for each test, so the last one can hold the marine side to
 * its starting values.
 */
#include <gtest/gtest.h>

#include "assessment/assessment_app.h"

namespace kelpwise {
namespace {

struct SiteAssessmentTest : ::testing::Test {
    AssessmentApp app;
};

TEST_F(SiteAssessmentTest, BothAssessmentsStartWithTheirOwnDefaults) {
    SiteAssessment& fresh = app.freshwaterAssessment;
    SiteAssessment& marine = app.marineAssessment;
    EXPECT_EQ(fresh.environment(), Environment::Freshwater);
    EXPECT_EQ(marine.environment(), Environment::Marine);
    // Compared by address: the lookup has to give the app's own assessment, as a change made to an
    // equal copy would be lost.
    EXPECT_EQ(&app.assessment(Environment::Freshwater), &fresh);
    EXPECT_EQ(&app.assessment(Environment::Marine), &marine);

    EXPECT_EQ(fresh.importFileName, "");
    EXPECT_EQ(fresh.saveFileName, "FreshWaterSFRG.fws");
    EXPECT_EQ(marine.importFileName, "MarineSFRGin.all");
    EXPECT_EQ(marine.saveFileName, "MarineSFRG.all");
    EXPECT_TRUE(std::holds_alternative<FreshwaterChecklist>(fresh.checklist));
    EXPECT_TRUE(std::holds_alternative<MarineChecklist>(marine.checklist));
    EXPECT_EQ(fresh.mac.reportFileName, "FreshwaterMAC.csv");
    EXPECT_EQ(marine.mac.reportFileName, "MarineMAC.csv");
    for (SiteAssessment* site : {&fresh, &marine}) {
        EXPECT_EQ(site->sfrgGrade, SfrgGrade::BothRequired);
        EXPECT_EQ(site->sfrgGradeText, "");
        EXPECT_EQ(site->resolvedSiteName(), "No site location provided");
    }
}

// An empty name or the exact placeholder text gives way to the checklist location. A single space
// and the placeholder in lower case count as real names and come back unchanged.
TEST_F(SiteAssessmentTest, ResolvedSiteNamePrefersARealMacNameThenTheChecklistLocation) {
    struct Case {
        std::string macName;
        std::string location;
        std::string expected;
    };
    const Case cases[] = {
        {"", "Clear Lake", "Clear Lake"},
        {"No site location provided", "Clear Lake", "Clear Lake"},
        {"North Beach", "Clear Lake", "North Beach"},
        {" ", "Clear Lake", " "},
        {"", "", "No site location provided"},
        {"No site location provided", "No site location provided", "No site location provided"},
        {"no site location provided", "Clear Lake", "no site location provided"},
    };
    for (SiteAssessment* site : {&app.freshwaterAssessment, &app.marineAssessment}) {
        for (const Case& c : cases) {
            // Both names are set anew for each case, since the same assessment serves them all.
            site->mac.siteName = c.macName;
            site->setChecklistSiteLocation(c.location);
            EXPECT_EQ(site->resolvedSiteName(), c.expected)
                << "'" << c.macName << "' / '" << c.location << "'";
        }
    }
}

// Changes the freshwater name, grade and impact row 1 and calculates its SFRG, then looks at the
// same places on the marine side for the values it started with.
TEST_F(SiteAssessmentTest, TheEnvironmentsShareNothing) {
    app.freshwaterAssessment.mac.siteName = "Clear Lake";
    app.freshwaterAssessment.mac.grade = MacGrade::B;
    app.freshwaterAssessment.freshwaterChecklist().impacts.setPresent(1, true);
    app.freshwaterAssessment.calculateSfrg();

    EXPECT_EQ(app.marineAssessment.mac.siteName, "No site location provided");
    EXPECT_EQ(app.marineAssessment.mac.grade, MacGrade::None);
    EXPECT_FALSE(app.marineAssessment.marineChecklist().impacts.rows[1].present);
    EXPECT_EQ(app.marineAssessment.sfrgGrade, SfrgGrade::BothRequired);
    EXPECT_EQ(app.marineAssessment.sfrgGradeText, "");
    EXPECT_EQ(app.marineAssessment.checklistSiteLocation(), "No site location provided");
}

}  // namespace
}  // namespace kelpwise
