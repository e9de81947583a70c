/*
 * Supplies the fixed impact rows for the freshwater and marine checklists. A row's position is its
 * question number, so its label and code must agree with its index, and the no-grade row must stay
 * last because the grading code finds it by position. The marine table is joined at compile time
 * from the first freshwater rows and its own remainder.
 */
#include "sic/impact_tables.h"

#include <algorithm>

namespace kelpwise {

namespace {

using enum SicCategory;

// Trailing blanks in rows 3, 6 and 14 belong to the texts: reports carry them.
constexpr std::array<ImpactDefinition, kFreshwaterImpactRows> kFreshwater{{
    {"0: No significant source indicated.", "Very Low", "0: No significant source indicated.",
     VeryLow},
    {"1: Discharge of untreated human effluent", "Very High", "1", VeryHigh},
    {"2: Stormwater outlets", "High", "2", High},
    {"3: Urban stormwater  ", "Moderate", "3", Moderate},
    {"4: Private sewage disposal systems", "Very High", "4", VeryHigh},
    {"5: Primary or secondary treatment facilities", "Very High", "5", VeryHigh},
    {"6: Tertiary treatment facilities ", "High", "6", High},
    {"7: Intensive agricultural use", "High", "7", High},
    {"8: Run-off from low intensity agriculture", "Moderate", "8", Moderate},
    {"9: Unrestricted stock access to waterways", "High", "9", High},
    {"10: The incidence and density of birdlife", "High", "10", High},
    {"11: Water craft mooring or use", "Moderate", "11", Moderate},
    {"12: Runoff from feral animals (e.g., forest/bush)", "Low", "12", Low},
    {"13: Lake - Discharge of untreated human effluent", "High", "13", High},
    {"14: Lake - Stormwater outlets with sewage contamination ", "Moderate", "14", Moderate},
    {"15: Lake - Tertiary treatment facilities", "Moderate", "15", Moderate},
    {"16: Lake - High intensity agriculture or feral animals/birds", "Moderate", "16", Moderate},
    {"17: Lake - Runoff from low intensity agriculture", "Low", "17", Low},
    {"18: Lake - Runoff from feral animals (e.g., forest/bush)", "Very low", "18", VeryLow},
    {"19: No SIC grade determined.", "No SIC grade determined", "19", NoGrade},
}};

// The marine table opens with the same eight rows as the freshwater one.
constexpr std::size_t kSharedRows = 8;
// Entry 0 here becomes row 8 of the joined table, which is why the labels start at 8. Editing
// freshwater rows 0 to 7 changes the marine texts as well, including the trailing blanks in rows 3
// and 6.
constexpr std::array<ImpactDefinition, kMarineImpactRows - kSharedRows> kMarineOwnRows{{
    {"8: Birds", "Moderate", "8", Moderate},
    {"9: Water craft mooring or use", "High", "9", High},
    {"10: River - untreated human effluent", "High", "10", High},
    {"11: River - stormwater outlets", "Moderate", "11", Moderate},
    {"12: River - tertiary treatment facilities", "Moderate", "12", Moderate},
    {"13: River - agricultural activites/birds/feral animals", "Moderate", "13", Moderate},
    {"14: River - focal points of drainage", "Low", "14", Low},
    {"15: River - feral animals (e.g., forest / bush)", "Very Low", "15", VeryLow},
    {"16: Tidal/onshore winds carry untreated wastewater", "Very High", "16", VeryHigh},
    {"17: Tidal/onshore winds carry treated wastewater", "High", "17", High},
    {"18: No SIC grade determined.", "No SIC grade determined", "18", NoGrade},
}};

// The first copy fills rows 0 to 7 and the second starts at row 8. The own-rows array is sized as
// the total less eight, so together they fill the table exactly.
constexpr std::array<ImpactDefinition, kMarineImpactRows> joinMarineTable() {
    std::array<ImpactDefinition, kMarineImpactRows> table{};
    std::copy_n(kFreshwater.begin(), kSharedRows, table.begin());
    std::copy(kMarineOwnRows.begin(), kMarineOwnRows.end(), table.begin() + kSharedRows);
    return table;
}

}  // namespace

// Both initialisers are constant expressions, so the tables are ready before any dynamic
// initialisation runs. Their string views point to literals, which last for the whole program.
const std::array<ImpactDefinition, kFreshwaterImpactRows> kFreshwaterImpactTable = kFreshwater;
const std::array<ImpactDefinition, kMarineImpactRows> kMarineImpactTable = joinMarineTable();

}  // namespace kelpwise
