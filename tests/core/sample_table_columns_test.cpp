#include "mac/sample_table_columns.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelpwise {
namespace {

TEST(ComparableColumnName, DropsCaseBlanksDotsUnderscoresHyphensAndUnits) {
    EXPECT_EQ(comparableColumnName("E. coli (MPN/100 mL)"), "ecoli");
    EXPECT_EQ(comparableColumnName("Sample_Date"), "sampledate");
    EXPECT_EQ(comparableColumnName("E-Coli [cfu/100mL] count"), "ecolicount");
    EXPECT_EQ(comparableColumnName("Count (unclosed"), "count");
    EXPECT_EQ(comparableColumnName("\tSITE\t"), "site");
    EXPECT_EQ(comparableColumnName("Résultat"), "r\xC3\xA9sultat");  // bytes above ASCII stay
}

struct HeaderCase {
    const char* name;
    std::vector<std::string_view> header;
    std::optional<std::size_t> date;
    std::optional<std::size_t> count;
    std::optional<std::size_t> site = std::nullopt;
    std::optional<std::size_t> method = std::nullopt;
    std::optional<std::size_t> depth = std::nullopt;
};

class HeaderColumns : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(HeaderColumns, FoundByTheirNames) {
    const HeaderCase& c = GetParam();
    const TableColumns columns = findTableColumns(c.header);
    EXPECT_EQ(columns.date, c.date);
    EXPECT_EQ(columns.count, c.count);
    EXPECT_EQ(columns.site, c.site);
    EXPECT_EQ(columns.method, c.method);
    EXPECT_EQ(columns.depth, c.depth);
}

constexpr std::nullopt_t kNone = std::nullopt;

INSTANTIATE_TEST_SUITE_P(
    Cases, HeaderColumns,
    ::testing::Values(
        HeaderCase{"Plain", {"Date", "Count"}, 0, 1},
        HeaderCase{"CountWord", {"x", "Sample count", "Date"}, 2, 1},
        HeaderCase{"ResultWord", {"Date", "Result"}, 0, 1},
        HeaderCase{"ValueWord", {"Date", "Value"}, 0, 1},
        HeaderCase{"EColiWithUnit", {"Date", "E. coli (MPN/100 mL)"}, 0, 1},
        HeaderCase{"EColiSpelledTogether", {"Date", "Ecoli"}, 0, 1},
        HeaderCase{"Enterococci", {"Date", "Enterococci"}, 0, 1},
        HeaderCase{"Entero", {"Date", "Entero_cfu"}, 0, 1},
        HeaderCase{"Cfu", {"Date", "CFU"}, 0, 1}, HeaderCase{"Mpn", {"Date", "MPN"}, 0, 1},
        HeaderCase{"UnitInBracketsIsNoCount", {"Date", "Level (MPN)"}, 0, kNone},
        HeaderCase{"UnitInBracketsIsNoDate", {"Sampled (date)", "Count"}, kNone, 1},
        HeaderCase{"CaseAndSeparators", {"SAMPLE_DATE", "e.COLI"}, 0, 1},
        HeaderCase{"TimeOnlyWithoutDate", {"Time", "Count"}, 0, 1},
        HeaderCase{"DateBeatsEarlierTime", {"Time", "Sample date", "Count"}, 1, 2},
        HeaderCase{"FirstDateWins", {"Date", "Date analysed", "Count"}, 0, 2},
        HeaderCase{"FirstCountWins", {"Date", "Result", "Count"}, 0, 1},
        HeaderCase{"ADateColumnIsNoCount", {"Result date", "Result"}, 0, 1},
        HeaderCase{"SiteWords", {"Date", "Count", "Site"}, 0, 1, 2},
        HeaderCase{"Beach", {"Beach name", "Date", "Count"}, 1, 2, 0},
        HeaderCase{"Station", {"Date", "Station", "Count"}, 0, 2, 1},
        HeaderCase{"Location", {"Location", "Date", "Count"}, 1, 2, 0},
        HeaderCase{"FirstSiteWins", {"Site ID", "Site name", "Date", "Count"}, 2, 3, 0},
        HeaderCase{
            "MethodAndDepth", {"Depth (m)", "Date", "Count", "Site", "Method"}, 1, 2, 3, 4, 0},
        HeaderCase{"NoDate", {"Site", "Count"}, kNone, 1, 0},
        HeaderCase{"NoCount", {"Site", "Date"}, 1, kNone, 0},
        HeaderCase{"Empty", {}, kNone, kNone}),
    [](const auto& test) { return std::string{test.param.name}; });

}  // namespace
}  // namespace kelpwise
