/*
 * Checks how marked impact rows become a SIC. A test marks rows, refreshSicResults lists the
 * candidates, selectPrimaryImpact takes a position in that list, and the next refresh shows the
 * result texts, or drops the SIC when the marks no longer match the effect snapshot. The typed
 * tests hold these rules for the freshwater and the marine checklist alike; the plain tests rely
 * on rows of one table or on calling the text rule directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sic/freshwater/freshwater_checklist.h"
#include "sic/marine/marine_checklist.h"

namespace kelpwise {
namespace {

// Adds to the marks already there: after {1, 3}, a call with {2} leaves rows 1, 2 and 3 marked.
template <typename Checklist>
void markEffect(Checklist& checklist, std::initializer_list<int> questions) {
    for (int question : questions) {
        // Present has to come first, because setCausesEffect refuses a row that is not present.
        checklist.impacts.setPresent(question, true);
        checklist.impacts.setCausesEffect(question, true);
    }
}

// GoogleTest builds a new fixture for each test and checklist type, so no marks or snapshot carry
// over from one test to the next.
template <typename Checklist>
class SicRule : public ::testing::Test {
protected:
    Checklist checklist;
    // Serves both as the value of primaryImpact while there is no SIC and as the index of the
    // table's last row.
    static constexpr int noGrade = Checklist::noGradeIndex;
};

using BothChecklists = ::testing::Types<FreshwaterChecklist, MarineChecklist>;
// Every typed test runs once per checklist, so a label it expects must be the same in both tables.
// That holds for rows 0 to 7; from row 8 on the tables differ.
TYPED_TEST_SUITE(SicRule, BothChecklists);

TYPED_TEST(SicRule, ANewRecordHasNoSicAndOffersRowZeroSelected) {
    EXPECT_EQ(this->checklist.impacts.primaryImpact, this->noGrade);
    const SicRefresh view = this->checklist.impacts.refreshSicResults();
    EXPECT_FALSE(view.changed);
    EXPECT_EQ(view.listLabels, std::vector<std::string>{"0: No significant source indicated."});
    EXPECT_EQ(view.listSelection, 0);
    // Row 0 is only offered at this point. The result texts keep their defaults until a row is
    // selected.
    EXPECT_EQ(view.texts, SicResultTexts{});
    // Counting with no candidate marks row 0 without making it look like a change.
    EXPECT_TRUE(this->checklist.impacts.rows[0].causesEffect);
    EXPECT_FALSE(this->checklist.impacts.impactsChangedSinceSnapshot());
}

TYPED_TEST(SicRule, CalculatingWithNoEffectGivesNoImpactVeryLow) {
    this->checklist.impacts.refreshSicResults();
    ASSERT_TRUE(this->checklist.impacts.selectPrimaryImpact(0));
    EXPECT_EQ(this->checklist.impacts.primaryImpact, 0);
    const SicRefresh view = this->checklist.impacts.refreshSicResults(false);
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces. Row 0 has an empty references text, without even the heading a real candidate gets.
    EXPECT_EQ(view.texts, (SicResultTexts{"Very Low", "0: No significant source indicated.", ""}));
    EXPECT_EQ(this->checklist.impacts.primaryImpactRow().category, SicCategory::VeryLow);
}

TYPED_TEST(SicRule, NothingSelectedChangesNothing) {
    markEffect(this->checklist, {2});
    // -1 is the list's value for no selection. The call must fail before it takes a snapshot, so
    // slot 2 stays false although row 2 is marked.
    EXPECT_FALSE(this->checklist.impacts.selectPrimaryImpact(-1));
    EXPECT_EQ(this->checklist.impacts.primaryImpact, this->noGrade);
    EXPECT_FALSE(this->checklist.impacts.effectSnapshot[2]);
}

TYPED_TEST(SicRule, ASingleCandidateHasNoOtherReferences) {
    markEffect(this->checklist, {4});
    this->checklist.impacts.setPresent(6, true);  // present alone is no candidate
    const SicRefresh before = this->checklist.impacts.refreshSicResults();
    EXPECT_EQ(before.listLabels, std::vector<std::string>{"4: Private sewage disposal systems"});
    EXPECT_EQ(before.listSelection, -1);  // changed: the mark differs from the snapshot
    ASSERT_TRUE(this->checklist.impacts.selectPrimaryImpact(0));
    const SicRefresh after = this->checklist.impacts.refreshSicResults();
    EXPECT_FALSE(after.changed);
    EXPECT_EQ(after.candidates, (CandidateCount{1, 1}));
    EXPECT_EQ(after.listSelection, 0);
    // With no other candidate the references heading still appears, with nothing after its blank.
    EXPECT_EQ(after.texts, (SicResultTexts{"Very High", "4: Private sewage disposal systems",
                                           "CAC references: "}));
    // Row 0 is marked only while there is no candidate, and here row 4 is one.
    EXPECT_FALSE(this->checklist.impacts.rows[0].causesEffect);
}

TYPED_TEST(SicRule, AnEffectChangedAfterCalculatingDropsTheSic) {
    markEffect(this->checklist, {1, 3});
    this->checklist.impacts.refreshSicResults();
    // The argument is a position in the list counted from 0, not a row number: position 1 of rows
    // 1 and 3 is row 3.
    ASSERT_TRUE(this->checklist.impacts.selectPrimaryImpact(1));
    EXPECT_EQ(this->checklist.impacts.primaryImpact, 3);

    this->checklist.impacts.setCausesEffect(2, true);  // not present: refused, no change
    EXPECT_FALSE(this->checklist.impacts.impactsChangedSinceSnapshot());
    // This time row 2 is made present as well, so its effect is accepted: rows 1, 2 and 3 now
    // stand against a snapshot of 1 and 3.
    markEffect(this->checklist, {2});
    const SicRefresh view = this->checklist.impacts.refreshSicResults();
    EXPECT_TRUE(view.changed);
    EXPECT_EQ(view.listSelection, -1);
    EXPECT_EQ(view.texts, SicResultTexts{});
    EXPECT_EQ(this->checklist.impacts.primaryImpact, this->noGrade);
    // The snapshot is not renewed: the state stays changed until the next Calculate SIC.
    EXPECT_TRUE(this->checklist.impacts.refreshSicResults().changed);
}

// Marks are compared with the snapshot at the refresh, not when they are set, so a round trip that
// ends in the same marks costs nothing.
TYPED_TEST(SicRule, UntickingAndTickingAgainBeforeARefreshKeepsTheSic) {
    markEffect(this->checklist, {5});
    this->checklist.impacts.refreshSicResults();
    ASSERT_TRUE(this->checklist.impacts.selectPrimaryImpact(0));
    this->checklist.impacts.setPresent(5, false);
    markEffect(this->checklist, {5});
    const SicRefresh view = this->checklist.impacts.refreshSicResults();
    EXPECT_FALSE(view.changed);
    EXPECT_EQ(this->checklist.impacts.primaryImpact, 5);
    EXPECT_EQ(view.texts.sic, "Very High");
}

TYPED_TEST(SicRule, TheNoGradeRowIsNeverListedAndIsAlwaysCleared) {
    // As a report reader may leave it: the last row marked, and its snapshot slot too.
    auto& last = this->checklist.impacts.rows[static_cast<std::size_t>(this->noGrade)];
    // The name refers to the row itself, so the checks at the end see what the calls did to it.
    last.present = last.causesEffect = true;
    this->checklist.impacts.effectSnapshot[static_cast<std::size_t>(this->noGrade)] = true;
    markEffect(this->checklist, {1});
    this->checklist.impacts.takeEffectSnapshot();
    const SicRefresh view = this->checklist.impacts.refreshSicResults();
    EXPECT_EQ(view.listLabels.size(), 1U);
    // Compares only the number prefix, which leaves the label's wording to the table tests.
    EXPECT_EQ(view.listLabels[0].substr(0, 3), "1: ");
    EXPECT_FALSE(last.causesEffect);
    EXPECT_FALSE(last.present);
    EXPECT_FALSE(this->checklist.impacts.impactsChangedSinceSnapshot());
}

TEST(FreshwaterSic, SecondOfRowsTwoFiveNineIsVeryHighWithTheOthersReferenced) {
    FreshwaterChecklist checklist;
    markEffect(checklist, {2, 5, 9});
    const SicRefresh listed = checklist.impacts.refreshSicResults();
    EXPECT_EQ(listed.listLabels,
              (std::vector<std::string>{"2: Stormwater outlets",
                                        "5: Primary or secondary treatment facilities",
                                        "9: Unrestricted stock access to waterways"}));
    ASSERT_TRUE(checklist.impacts.selectPrimaryImpact(1));
    EXPECT_EQ(checklist.impacts.primaryImpact, 5);
    const SicRefresh view = checklist.impacts.refreshSicResults(false);
    // Three candidates, of which row 5 is the second, counted from 1; listSelection counts from 0
    // and so gives 1 for the same row.
    EXPECT_EQ(view.candidates, (CandidateCount{3, 2}));
    EXPECT_EQ(view.listSelection, 1);
    EXPECT_EQ(view.texts,
              (SicResultTexts{"Very High", "5: Primary or secondary treatment facilities",
                              "CAC references: 2, 9"}));
    EXPECT_EQ(checklist.impacts.otherImpactsText(), "CAC references: 2, 9");
}

TEST(FreshwaterSic, RowEighteenSpellsVeryLowWithASmallL) {
    FreshwaterChecklist checklist;
    checklist.setUpstreamDischarge(YesNoAnswer::Yes);
    markEffect(checklist, {18});
    checklist.impacts.refreshSicResults();
    ASSERT_TRUE(checklist.impacts.selectPrimaryImpact(0));
    EXPECT_EQ(checklist.impacts.refreshSicResults().texts.sic, "Very low");
    // Both spellings belong to one category, so code that needs the grade should compare the
    // category and not the text.
    EXPECT_EQ(checklist.impacts.primaryImpactRow().category, SicCategory::VeryLow);
}

TEST(MarineSic, RowNineOfFourNineSixteenReferencesTheOtherTwo) {
    MarineChecklist checklist;
    markEffect(checklist, {4, 9, 16});
    checklist.impacts.refreshSicResults();
    ASSERT_TRUE(checklist.impacts.selectPrimaryImpact(1));
    EXPECT_EQ(checklist.impacts.primaryImpact, 9);
    // Freshwater has another label in row 9, so a lookup in the wrong table would fail here.
    EXPECT_EQ(checklist.impacts.refreshSicResults().texts,
              (SicResultTexts{"High", "9: Water craft mooring or use", "CAC references: 4, 16"}));
}

TEST(SicRuleTexts, APrimaryImpactWithoutCandidatesShowsRowZero) {
    // An imported primary impact whose row no longer causes an effect.
    FreshwaterChecklist checklist;
    // Set directly, without selectPrimaryImpact, so row 7 is the primary impact while no row is
    // marked.
    checklist.impacts.primaryImpact = 7;
    EXPECT_EQ(checklist.impacts.sicResultTexts(false, 0),
              (SicResultTexts{"Very Low", "0: No significant source indicated.", ""}));
    // Primary impact 7 is still set, yet true as the first argument gives the default texts
    // instead of row 0's.
    EXPECT_EQ(checklist.impacts.sicResultTexts(true, 0), SicResultTexts{});
}

}  // namespace
}  // namespace kelpwise
