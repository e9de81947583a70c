/*
 * Checks that the freshwater and marine impact tables agree with themselves and with each other.
 * One template walks a whole table and compares each row's index, label, code, category and
 * category text; the other tests pin exact texts and the rows both tables share. A row's index is
 * its number, so inserting or moving a row means renumbering those after it.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "sic/impact_tables.h"

namespace kelpwise {
namespace {

// The row count is deduced from the array, so tables of different lengths can use the same check.
template <std::size_t Rows>
void expectConsistentTable(const std::array<ImpactDefinition, Rows>& table) {
    // The text shown for a SIC is the row's own; it must still name the row's category.
    const std::map<std::string_view, SicCategory> categoryOfText{
        {"Very Low", SicCategory::VeryLow},
        {"Very low", SicCategory::VeryLow},
        {"Low", SicCategory::Low},
        {"Moderate", SicCategory::Moderate},
        {"High", SicCategory::High},
        {"Very High", SicCategory::VeryHigh},
        {"No SIC grade determined", SicCategory::NoGrade}};
    for (std::size_t i = 0; i < Rows; ++i) {
        const ImpactDefinition& row = table[i];
        // A spelling missing from the map makes at() throw, which fails the test.
        EXPECT_EQ(categoryOfText.at(row.categoryText), row.category) << "row " << i;
        const std::string number = std::to_string(i);
        // The two extra characters are the colon and blank: row 14 compares four characters, "14:
        // ".
        EXPECT_EQ(row.label.substr(0, number.size() + 2), number + ": ") << "row " << i;
        // Row 0 carries its whole label as code, the other rows their bare number.
        EXPECT_EQ(row.code, i == 0 ? row.label : std::string_view{number}) << "row " << i;
    }
    EXPECT_EQ(table.front().category, SicCategory::VeryLow);
    EXPECT_EQ(table.back().category, SicCategory::NoGrade);
    EXPECT_EQ(table.back().label, std::to_string(Rows - 1) + ": No SIC grade determined.");
}

TEST(ImpactTables, BothTablesAreNumberedAndCategorisedConsistently) {
    expectConsistentTable(kFreshwaterImpactTable);
    expectConsistentTable(kMarineImpactTable);
}

TEST(ImpactTables, TextsKeepTheirTrailingBlanksAndSpellings) {
    // Blanks at the end are part of the text, so trimming the tables would fail here.
    EXPECT_EQ(kFreshwaterImpactTable[3].label, "3: Urban stormwater  ");
    EXPECT_EQ(kFreshwaterImpactTable[6].label, "6: Tertiary treatment facilities ");
    EXPECT_EQ(kFreshwaterImpactTable[14].label,
              "14: Lake - Stormwater outlets with sewage contamination ");
    EXPECT_EQ(kFreshwaterImpactTable[18].categoryText, "Very low");
    EXPECT_EQ(kMarineImpactTable[13].label,
              "13: River - agricultural activites/birds/feral animals");
    EXPECT_EQ(kMarineImpactTable[15].categoryText, "Very Low");
}

TEST(ImpactTables, MarineSharesTheFirstEightFreshwaterRows) {
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(kMarineImpactTable[i].label, kFreshwaterImpactTable[i].label);
        EXPECT_EQ(kMarineImpactTable[i].categoryText, kFreshwaterImpactTable[i].categoryText);
        EXPECT_EQ(kMarineImpactTable[i].category, kFreshwaterImpactTable[i].category);
    }
    EXPECT_EQ(kMarineImpactTable[8].label, "8: Birds");
    EXPECT_EQ(kMarineImpactTable[9].category, SicCategory::High);  // freshwater 9 differs too
}

}  // namespace
}  // namespace kelpwise
