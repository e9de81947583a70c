/*
 * Pins the texts built from the environment tables: headings filled in with thresholds, file
 * dialog filters and file patterns. The first suite runs each environment's real table against
 * literal strings, so a changed table entry or a changed formatting function both show up there.
 * The later suites pass small made-up inputs to the same formatting functions, which tells the two
 * causes apart.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "common/environment_table.h"

namespace kelpwise {
namespace {

// What each environment shows today, byte for byte, spaces and capitals included.
struct ShownTexts {
    Environment environment;
    const char* betweenHeading;
    const char* aboveHeading;
    const char* complianceHeading;
    // The pattern that goes with this filter has no field, because it is `*.csv` in both
    // environments and the test holds it as a literal.
    const char* macDataFilter;
    const char* macReportFilter;
    const char* sicFilter;
    const char* sicPattern;
    const char* sfrgFilter;
    const char* sfrgPattern;
};

// googletest finds this overload through the argument's namespace and uses it to describe the
// parameter, here by environment alone rather than by every text.
void PrintTo(const ShownTexts& c, std::ostream* out) {
    *out << (c.environment == Environment::Freshwater ? "freshwater" : "marine");
}

class EnvironmentTableTexts : public ::testing::TestWithParam<ShownTexts> {};

// The headings in the table are templates, so the table goes in twice: once for the heading and
// once for the thresholds that fill it. Comparison is exact, down to the trailing blank that `>280
// ` has and `>550` has not.
TEST_P(EnvironmentTableTexts, HeadingsFromTheThresholdsReadAsShown) {
    const ShownTexts& c = GetParam();
    const EnvironmentTable& table = environmentTable(c.environment);
    EXPECT_EQ(withThresholds(table.betweenHeading, table), c.betweenHeading);
    EXPECT_EQ(withThresholds(table.aboveHeading, table), c.aboveHeading);
    EXPECT_EQ(withThresholds(table.complianceHeading, table), c.complianceHeading);
}

// A filter lists every extension of a type, but the pattern is a single one: MAC data offers
// `*.csv;*.txt;*.tsv` in its filter and gives `*.csv` as its pattern.
TEST_P(EnvironmentTableTexts, FiltersAndPatternsReadAsShown) {
    const ShownTexts& c = GetParam();
    const EnvironmentTable& table = environmentTable(c.environment);
    EXPECT_EQ(fileFilter(table.macDataFile), c.macDataFilter);
    EXPECT_EQ(filePattern(table.macDataFile), "*.csv");
    EXPECT_EQ(fileFilter(table.macReportFile), c.macReportFilter);
    EXPECT_EQ(fileFilter(table.sicFile), c.sicFilter);
    EXPECT_EQ(filePattern(table.sicFile), c.sicPattern);
    EXPECT_EQ(fileFilter(table.sfrgFile), c.sfrgFilter);
    EXPECT_EQ(filePattern(table.sfrgFile), c.sfrgPattern);
}

INSTANTIATE_TEST_SUITE_P(
    BothEnvironments, EnvironmentTableTexts,
    ::testing::Values(
        ShownTexts{Environment::Freshwater, "260 to 550 ", ">550", " (%days  < 550/ year )",
                   "Freshwater MAC data (*.csv *.txt *.tsv)|*.csv;*.txt;*.tsv|All files (*)|*||",
                   "Freshwater MAC file (*.csv)|*.csv||", "Freshwater SIC File (*.fsf)|*.fsf||",
                   "*.fsf", "FreshWater SFRG file (*.fws)|*.fws||", "*.fws"},
        ShownTexts{Environment::Marine, "140 to 280 ", ">280 ", " (%days  < 280 / year )",
                   "Marine MAC data (*.csv *.txt *.tsv)|*.csv;*.txt;*.tsv|All files (*)|*||",
                   "Marine MAC file (*.csv)|*.csv||", "Marine SIC file (*.sic)|*.sic||", "*.sic",
                   "Marine SFRG file (*.all)|*.all||", "*.all"}));

struct FileFilterCase {
    const char* name;
    // Filled in order with the description, the main extension, further extensions separated by
    // blanks, and whether an all-files pair follows; the last two may be left out.
    FileType type;
    const char* filter;
};

void PrintTo(const FileFilterCase& c, std::ostream* out) {
    *out << c.name;
}

class FileFilters : public ::testing::TestWithParam<FileFilterCase> {};

TEST_P(FileFilters, PairsOfDescriptionAndPatternsEndedByAnEmptyOne) {
    EXPECT_EQ(fileFilter(GetParam().type), GetParam().filter);
}

// The description names every pattern, blank-separated; the patterns are `;`-separated.
INSTANTIATE_TEST_SUITE_P(
    Types, FileFilters,
    ::testing::Values(
        FileFilterCase{"one extension", {"A", "a"}, "A (*.a)|*.a||"},
        FileFilterCase{"others", {"A", "a", "b c"}, "A (*.a *.b *.c)|*.a;*.b;*.c||"},
        FileFilterCase{"stray blanks", {"A", "a", " b  c "}, "A (*.a *.b *.c)|*.a;*.b;*.c||"},
        FileFilterCase{"all files", {"A", "a", "", true}, "A (*.a)|*.a|All files (*)|*||"},
        FileFilterCase{"others and all files",
                       {"A", "a", "b", true},
                       "A (*.a *.b)|*.a;*.b|All files (*)|*||"}),
    [](const ::testing::TestParamInfo<FileFilterCase>& row) {
        // googletest allows only letters, digits and underscores in a parameter's test name, so
        // `all files` becomes `all_files`. Names must also stay distinct within the suite after
        // this replacement.
        std::string name = row.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

struct ThresholdTextCase {
    double threshold;
    const char* text;
};

class ThresholdTexts : public ::testing::TestWithParam<ThresholdTextCase> {};

TEST_P(ThresholdTexts, ShortestTextOfTheNumber) {
    EXPECT_EQ(thresholdText(GetParam().threshold), GetParam().text);
}

// Whole thresholds print without decimals; a fraction keeps its digits rather than rounding.
INSTANTIATE_TEST_SUITE_P(Numbers, ThresholdTexts,
                         ::testing::Values(ThresholdTextCase{260.0, "260"},
                                           ThresholdTextCase{1000.0, "1000"},
                                           ThresholdTextCase{140.5, "140.5"},
                                           ThresholdTextCase{0.25, "0.25"}));

// Works on a copy, so the marine table itself keeps its thresholds. Both `{upper}` become 104 and
// `{lower}` becomes 35.5, while the unknown `{x}` and the unclosed `{lower` come through
// untouched.
TEST(WithThresholds, ReplacesEveryPlaceholderAndKeepsOtherBraces) {
    EnvironmentTable table = kMarineTable;
    table.lowerThreshold = 35.5;
    table.upperThreshold = 104.0;
    EXPECT_EQ(withThresholds("{upper}-{lower}, {upper} {x} {lower", table),
              "104-35.5, 104 {x} {lower");
}

}  // namespace
}  // namespace kelpwise
