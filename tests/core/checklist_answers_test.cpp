/*
 * Pins down how the freshwater and marine checklists answer for themselves: what a new record
 * holds, which impact questions are open, and what a reset before an import changes. Each test
 * builds its own checklist, drives it through its setters and then reads the fields and impact
 * rows directly, so no state passes between tests. The rows are indexed by question number, with
 * an unasked row on either side of the questions. The upstream or river answer opens and closes a
 * block of questions, so tests that mark that block set the answer to Yes first.
 */
#include <gtest/gtest.h>

#include "sic/freshwater/freshwater_checklist.h"
#include "sic/marine/marine_checklist.h"

namespace kelpwise {
namespace {

// Ticks both marks of every question from first to last, both ends included. It is a template so
// that one helper serves both checklists: all it needs is an impacts member with these two
// setters.
template <typename Checklist>
void markAll(Checklist& checklist, int first, int last) {
    for (int question = first; question <= last; ++question) {
        checklist.impacts.setPresent(question, true);
        checklist.impacts.setCausesEffect(question, true);
    }
}

TEST(FreshwaterChecklist, ANewRecordIsARiverWithNoUpstreamDischargeAndNoSic) {
    const FreshwaterChecklist checklist;
    EXPECT_EQ(checklist.site.siteLocation, "No site location provided");
    EXPECT_EQ(checklist.site.northing, 6000000);
    EXPECT_EQ(checklist.site.easting, 2500000);
    EXPECT_EQ(checklist.site.siteType, kFreshwaterSiteRiverStream);
    EXPECT_EQ(checklist.upstreamDischarge, YesNoAnswer::No);
    // Row 19 follows the last question, 18, and stands for no primary impact; its category is what
    // gives a new record NoGrade.
    EXPECT_EQ(checklist.impacts.primaryImpact, 19);
    EXPECT_EQ(checklist.impacts.primaryImpactRow().category, SicCategory::NoGrade);
    EXPECT_EQ(checklist.sicInputFileName, "FreshwaterSICin.fsf");
    // A new record's output name differs from the one resetForImport gives, which ends in
    // "SICout.fsf", so the two expectations must not be merged.
    EXPECT_EQ(checklist.sicOutputFileName, "FreshWaterSIC.fsf");
    for (const ImpactEntry& row : checklist.impacts.rows) {
        EXPECT_FALSE(row.present || row.causesEffect);
    }
    // With upstream discharge at No the open questions stop at 12; 13 is the first of the block
    // that the answer governs.
    EXPECT_FALSE(checklist.questionAvailable(13));
    EXPECT_TRUE(checklist.questionAvailable(12));
}

TEST(FreshwaterChecklist, UntickingPresentClearsTheEffectMarkToo) {
    FreshwaterChecklist checklist;
    checklist.impacts.setPresent(7, true);
    checklist.impacts.setCausesEffect(7, true);
    EXPECT_TRUE(checklist.impacts.rows[7].causesEffect);
    checklist.impacts.setPresent(7, false);
    EXPECT_FALSE(checklist.impacts.rows[7].present);
    EXPECT_FALSE(checklist.impacts.rows[7].causesEffect);
}

TEST(FreshwaterChecklist, RowsZeroAndNineteenAreNeverAnswered) {
    FreshwaterChecklist checklist;
    // 0 and 19 are the rows on either side of the questions 1 to 18, and -1 and 20 lie one step
    // further out. The setters must ignore all four numbers, leaving every row unmarked.
    for (int question : {0, 19, -1, 20}) {
        checklist.impacts.setPresent(question, true);
        checklist.impacts.setCausesEffect(question, true);
    }
    for (const ImpactEntry& row : checklist.impacts.rows) {
        EXPECT_FALSE(row.present || row.causesEffect);
    }
}

TEST(FreshwaterChecklist, UpstreamNoClearsQuestionsThirteenToEighteenAndYesDoesNotRestoreThem) {
    FreshwaterChecklist checklist;
    // A new record says No, so the block from 13 must be opened before markAll can be expected to
    // fill all 18 rows.
    checklist.setUpstreamDischarge(YesNoAnswer::Yes);
    EXPECT_TRUE(checklist.questionAvailable(13));
    markAll(checklist, 1, 18);
    checklist.setUpstreamDischarge(YesNoAnswer::No);
    EXPECT_EQ(checklist.upstreamDischarge, YesNoAnswer::No);
    for (int row = 1; row <= 18; ++row) {
        // Row 12 must keep both marks and row 13 must lose both, which fixes the edge of the
        // cleared block.
        const bool expected = row <= 12;
        EXPECT_EQ(checklist.impacts.rows[static_cast<std::size_t>(row)].present, expected) << row;
        EXPECT_EQ(checklist.impacts.rows[static_cast<std::size_t>(row)].causesEffect, expected)
            << row;
    }
    // Going back to Yes opens the questions again but their marks are gone, so the user has to
    // tick them anew.
    checklist.setUpstreamDischarge(YesNoAnswer::Yes);
    EXPECT_EQ(checklist.upstreamDischarge, YesNoAnswer::Yes);
    EXPECT_FALSE(checklist.impacts.rows[13].present);
}

TEST(FreshwaterChecklist, RiverStreamRecordsNoUpstreamDischargeAndLakeLeavesIt) {
    FreshwaterChecklist checklist;
    // Yes is not the default, so it shows whether the site type touched the answer: Lake must
    // leave it, River must turn it to No.
    checklist.setUpstreamDischarge(YesNoAnswer::Yes);
    checklist.setSiteType(kFreshwaterSiteLake);
    EXPECT_EQ(checklist.site.siteType, kFreshwaterSiteLake);
    EXPECT_EQ(checklist.upstreamDischarge, YesNoAnswer::Yes);
    checklist.setSiteType(kFreshwaterSiteRiverStream);
    EXPECT_EQ(checklist.site.siteType, kFreshwaterSiteRiverStream);
    EXPECT_EQ(checklist.upstreamDischarge, YesNoAnswer::No);
}

// Sets fields away from their defaults first, so that a field the reset forgets shows up. The
// import defaults are not those of a new record.
TEST(FreshwaterChecklist, ResetForImportGivesTheImportDefaultsAndKeepsAdditionalRisk) {
    FreshwaterChecklist checklist;
    checklist.further.additionalRisk = YesNoAnswer::Yes;
    checklist.site.personName = "A. Officer";
    checklist.site.siteLocation = "Clear Lake";
    checklist.sicInputFileName = "chosen.fsf";
    checklist.site.northing = 5100000;
    checklist.wetlands = true;
    checklist.windDirection = 3;
    checklist.further.rainfallTriggers = YesNoAnswer::No;
    // Only 1 to 12 are marked, as the upstream answer is still the No of a new record.
    markAll(checklist, 1, 12);
    checklist.impacts.refreshSicResults();
    checklist.impacts.selectPrimaryImpact(0);

    checklist.resetForImport();

    EXPECT_EQ(checklist.further.additionalRisk, YesNoAnswer::Yes);
    // The snapshot still holds question 1's effect mark although the loop below finds the row
    // itself cleared, so the two disagree until the next snapshot is taken.
    EXPECT_TRUE(checklist.impacts.effectSnapshot[1]);  // the reader takes a new one at its end
    EXPECT_EQ(checklist.site.personName, "");
    EXPECT_EQ(checklist.site.siteLocation, "No site location provided");
    EXPECT_EQ(checklist.sicInputFileName, "FreshwaterSICin.fsf");
    EXPECT_EQ(checklist.sicOutputFileName, "FreshWaterSICout.fsf");
    // A new record is a river with upstream discharge No; the reset gives a lake with Yes, which
    // leaves questions 13 to 18 open for the marks being read.
    EXPECT_EQ(checklist.site.siteType, kFreshwaterSiteLake);
    EXPECT_EQ(checklist.upstreamDischarge, YesNoAnswer::Yes);
    EXPECT_EQ(checklist.site.northing, 6000000);
    EXPECT_FALSE(checklist.wetlands);
    EXPECT_EQ(checklist.windDirection, 0);
    EXPECT_EQ(checklist.further.rainfallTriggers, YesNoAnswer::NotAnswered);
    EXPECT_EQ(checklist.impacts.primaryImpact, 19);
    for (const ImpactEntry& row : checklist.impacts.rows) {
        EXPECT_FALSE(row.present || row.causesEffect);
    }
    // The reset clears the marks of a row but must leave it with its label.
    EXPECT_EQ(checklist.impacts.rows[5].label, "5: Primary or secondary treatment facilities");
}

TEST(MarineChecklist, ANewRecordHasNoSiteTypeNoBeachNoRiverAndNoSic) {
    const MarineChecklist checklist;
    EXPECT_EQ(checklist.site.siteType, kMarineSiteNone);
    EXPECT_EQ(checklist.hasBeach, YesNoAnswer::No);
    EXPECT_EQ(checklist.riverDischarge, YesNoAnswer::No);
    // The marine list has 17 questions, so its row for no primary impact is 18, where the
    // freshwater one is 19.
    EXPECT_EQ(checklist.impacts.primaryImpact, 18);
    EXPECT_EQ(checklist.impacts.primaryImpactRow().category, SicCategory::NoGrade);
    EXPECT_EQ(checklist.sicInputFileName, "MarineSICin.sic");
    EXPECT_EQ(checklist.sicOutputFileName, "MarineSIC.sic");
    // Without a river 10 is closed while 16 stays open, as the governed block lies in the middle
    // of the list; 18 is no question at all.
    EXPECT_FALSE(checklist.questionAvailable(10));
    EXPECT_TRUE(checklist.questionAvailable(16));
    EXPECT_FALSE(checklist.questionAvailable(18));
}

TEST(MarineChecklist, RiverNoClearsQuestionsTenToFifteenOnly) {
    MarineChecklist checklist;
    checklist.setRiverDischarge(YesNoAnswer::Yes);
    markAll(checklist, 1, 17);
    checklist.setRiverDischarge(YesNoAnswer::No);
    for (int row = 1; row <= 17; ++row) {
        // Rows 9 and 16 keep their marks, 10 and 15 lose them: unlike the freshwater block, this
        // one has questions after it.
        const bool expected = row < 10 || row > 15;
        EXPECT_EQ(checklist.impacts.rows[static_cast<std::size_t>(row)].causesEffect, expected)
            << row;
        EXPECT_EQ(checklist.impacts.rows[static_cast<std::size_t>(row)].present, expected) << row;
    }
    checklist.setRiverDischarge(YesNoAnswer::Yes);
    EXPECT_EQ(checklist.riverDischarge, YesNoAnswer::Yes);
    EXPECT_FALSE(checklist.impacts.rows[12].present);
}

TEST(MarineChecklist, ResetForImportKeepsFileNamesAndAdditionalRisk) {
    MarineChecklist checklist;
    // Names other than the defaults, because the marine reset keeps them where the freshwater
    // reset puts its own names back.
    checklist.sicInputFileName = "in.sic";
    checklist.sicOutputFileName = "out.sic";
    checklist.further.additionalRisk = YesNoAnswer::Yes;
    checklist.hasBeach = YesNoAnswer::Yes;
    checklist.beachAverageArea = 12.5F;
    checklist.surfWaveHeight = 1.5;
    checklist.site.siteType = 2;
    // Questions 16 and 17 can be ticked while the river answer is still No.
    markAll(checklist, 16, 17);

    checklist.resetForImport();

    EXPECT_EQ(checklist.sicInputFileName, "in.sic");
    EXPECT_EQ(checklist.sicOutputFileName, "out.sic");
    EXPECT_EQ(checklist.further.additionalRisk, YesNoAnswer::Yes);
    EXPECT_EQ(checklist.site.siteType, kMarineSiteOpenCoastalBeach);
    // As with the freshwater reset, the answer becomes Yes, not a new record's No, so 10 to 15 are
    // open for an import.
    EXPECT_EQ(checklist.riverDischarge, YesNoAnswer::Yes);
    EXPECT_EQ(checklist.hasBeach, YesNoAnswer::No);
    EXPECT_EQ(checklist.beachAverageArea, 0.0F);
    EXPECT_EQ(checklist.surfWaveHeight, 0.0);
    EXPECT_FALSE(checklist.impacts.rows[16].causesEffect);
    EXPECT_EQ(checklist.impacts.rows[16].label,
              "16: Tidal/onshore winds carry untreated wastewater");
}

}  // namespace
}  // namespace kelpwise
