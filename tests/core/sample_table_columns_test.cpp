/*
 * Checks which column of a table's header is taken for each role, such as the date, the count or
 * the site, without reading a row. Header names go through findTableColumns with an environment
 * and sometimes a user's choice, and what comes back is checked in three parts: the columns found,
 * the candidates of roles left unclear, and the fault of a choice. One parameterised suite holds
 * headers that settle and another those that stay unclear; single tests take the environment,
 * repeated dates, an export's further columns and the choices. Indexes in the expectations count
 * from zero, typed numbers and messages from one.
 */
#include "table/sample_table_columns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/environment.h"

namespace kelpwise {
namespace {

// Case, separators and bracketed parts go and what is left closes up, so that differently written
// headers can meet: "E-Coli [cfu/100mL] count" gives "ecolicount".
TEST(ComparableColumnName, DropsCaseBlanksDotsUnderscoresHyphensAndUnits) {
    EXPECT_EQ(comparableColumnName("E. coli (MPN/100 mL)"), "ecoli");
    EXPECT_EQ(comparableColumnName("Sample_Date"), "sampledate");
    EXPECT_EQ(comparableColumnName("E-Coli [cfu/100mL] count"), "ecolicount");
    // A bracket that is never closed takes the rest of the name with it.
    EXPECT_EQ(comparableColumnName("Count (unclosed"), "count");
    EXPECT_EQ(comparableColumnName("\tSITE\t"), "site");
    EXPECT_EQ(comparableColumnName("Résultat"), "r\xC3\xA9sultat");  // bytes above ASCII stay
}

// The finding keeps one list of candidate columns per role, indexed by the role's number. An empty
// list means that the role is settled or that no column came into question for it.
bool anyUnclear(const ColumnFinding& finding) {
    return std::ranges::any_of(finding.unclear, [](const auto& role) { return !role.empty(); });
}

// One header and the zero-based column expected for each role. Site, method and depth default to
// none, so a case that leaves them out still asserts that no such column is found.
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

// The header is read with the default environment, and no role may be unclear: a missing column
// has to mean that the header offers none, not that several columns compete for it. {"Site",
// "Count"}, for example, has no date and no candidates for one either.
TEST_P(HeaderColumns, FoundByTheirNames) {
    const HeaderCase& c = GetParam();
    const ColumnFinding finding = findTableColumns(c.header);
    EXPECT_FALSE(anyUnclear(finding));
    const TableColumns& columns = finding.columns;
    EXPECT_EQ(columns.date, c.date);
    EXPECT_EQ(columns.count, c.count);
    EXPECT_EQ(columns.site, c.site);
    EXPECT_EQ(columns.method, c.method);
    EXPECT_EQ(columns.depth, c.depth);
}

// The initialisers go by position, so a case without a date, such as NoDate, has to fill that
// place before it can give the count and the site.
constexpr std::nullopt_t kNone = std::nullopt;

// Many cases set the right column beside a rival that holds the same word. "Sampled (date)"
// compares as "sampled" once its bracket is dropped, so it offers no date. "Time" serves as the
// date only while no better column stands beside it, and "Result date" leaves "Result" alone as
// the count. In the portal's header the date is 3, the count 8 and the site 1, while method and
// depth stay empty although the names at 10 to 12 hold those words. The lambda supplies the test
// names, which GoogleTest needs to be unique.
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
        HeaderCase{"AnUpdateTimeIsNoTime", {"Time updated", "Sample time", "Count"}, 1, 2},
        HeaderCase{"FirstDateWins", {"Date", "Date analysed", "Count"}, 0, 2},
        HeaderCase{"AWellKnownCountBeatsAnother", {"Date", "Sample count", "Result"}, 0, 2},
        HeaderCase{"ADateColumnIsNoCount", {"Result date", "Result"}, 0, 1},
        HeaderCase{"ADateColumnIsNoSite", {"Date", "Count", "Location date"}, 0, 1, kNone},
        HeaderCase{"SiteWords", {"Date", "Count", "Site"}, 0, 1, 2},
        HeaderCase{"Beach", {"Beach name", "Date", "Count"}, 1, 2, 0},
        HeaderCase{"Station", {"Date", "Station", "Count"}, 0, 2, 1},
        HeaderCase{"Location", {"Location", "Date", "Count"}, 1, 2, 0},
        HeaderCase{"ASiteNameBeatsItsCode", {"Site ID", "Site name", "Date", "Count"}, 2, 3, 1},
        HeaderCase{"LocationTypeIsNoSiteBesideASiteName",
                   {"Location Type", "Site Name", "Date", "Result"},
                   2,
                   3,
                   1},
        HeaderCase{"SampleDateBeatsLastUpdated",
                   {"Beach", "Last Updated", "Sample Date", "E. coli"},
                   2,
                   3,
                   0},
        HeaderCase{
            "AnUpdatedDateIsNeverTheDate", {"Date Updated", "Sampled On Date", "Count"}, 1, 2},
        HeaderCase{"TheFreshwaterIndicatorIsTheCount",
                   {"Beach", "Date", "Sample Count", "E. coli (MPN/100 mL)"},
                   1,
                   3,
                   0},
        HeaderCase{"OfAWideTableTheFreshwaterIndicator",
                   {"Beach", "Date", "E_Coli", "Enterococci"},
                   1,
                   2,
                   0},
        HeaderCase{
            "APortalsLongForm",
            {"MonitoringLocationIdentifier", "MonitoringLocationName", "MonitoringLocationTypeName",
             "ActivityStartDate", "ActivityStartTime/Time", "ActivityEndDate", "CharacteristicName",
             "ResultDetectionConditionText", "ResultMeasureValue", "ResultMeasure/MeasureUnitCode",
             "ResultAnalyticalMethod/MethodIdentifier", "ResultAnalyticalMethod/MethodName",
             "ActivityDepthHeightMeasure/MeasureValue",
             "DetectionQuantitationLimitMeasure/MeasureValue", "LastUpdated"},
            3,
            8,
            1},
        HeaderCase{
            "MethodAndDepth", {"Depth (m)", "Date", "Count", "Site", "Method"}, 1, 2, 3, 4, 0},
        HeaderCase{"NoDate", {"Site", "Count"}, kNone, 1, 0},
        HeaderCase{"NoCount", {"Site", "Date"}, 1, kNone, 0},
        HeaderCase{"Empty", {}, kNone, kNone}),
    [](const auto& test) { return std::string{test.param.name}; });

// Where more than one column could be a role and nothing tells which, it is not clear: the
// table is not graded on a guess.
struct UnclearCase {
    const char* name;
    std::vector<std::string_view> header;
    // The environment is part of the case because it can decide between rivals: the header with
    // "Sample Count" and "E. coli (MPN/100 mL)" settles in the suite above, under the default
    // environment, but stays unclear for Marine.
    Environment environment;
    ColumnRole role;
    // The columns that could fill the role, from zero and in header order. The lists are compared
    // whole, so a missing candidate fails the case as much as an extra one.
    std::vector<std::size_t> candidates;
};

class UnclearColumns : public ::testing::TestWithParam<UnclearCase> {};

// An unclear role does not stop a header from being a table, so isTable() alone does not tell that
// the roles are settled. The loop goes over every role: the case's own must list its candidates
// and each other one must be empty, which keeps an ambiguity from spilling into a neighbouring
// role.
TEST_P(UnclearColumns, ListTheirCandidates) {
    const UnclearCase& c = GetParam();
    const ColumnFinding finding = findTableColumns(c.header, c.environment);
    EXPECT_TRUE(finding.isTable());
    for (std::size_t r = 0; r < kColumnRoles; ++r) {
        EXPECT_EQ(finding.unclear[r],
                  r == static_cast<std::size_t>(c.role) ? c.candidates : std::vector<std::size_t>{})
            << columnRoleName(static_cast<ColumnRole>(r));
    }
}

// These are ties between names of equal standing. "Site Code" and "Station ID" are both codes,
// whereas "Site ID" gives way to "Site name" in the suite above. "Result" wins over "Sample count"
// there, but not over "Count". Two E. coli columns both fit the freshwater indicator, so the
// environment cannot choose between them.
INSTANTIATE_TEST_SUITE_P(Cases, UnclearColumns,
                         ::testing::Values(UnclearCase{"TwoWellKnownCounts",
                                                       {"Date", "Result", "Count"},
                                                       Environment::Freshwater,
                                                       ColumnRole::Count,
                                                       {1, 2}},
                                           UnclearCase{"ACountAndTheOtherIndicator",
                                                       {"Beach", "Date", "Sample Count",
                                                        "E. coli (MPN/100 mL)"},
                                                       Environment::Marine,
                                                       ColumnRole::Count,
                                                       {2, 3}},
                                           UnclearCase{"TwoCountsOfTheSameName",
                                                       {"Site", "Date", "Count", "Count"},
                                                       Environment::Freshwater,
                                                       ColumnRole::Count,
                                                       {2, 3}},
                                           UnclearCase{"TwoSitesOfTheSameName",
                                                       {"Beach", "Beach", "Date", "Count"},
                                                       Environment::Freshwater,
                                                       ColumnRole::Site,
                                                       {0, 1}},
                                           UnclearCase{"TwoSiteCodes",
                                                       {"Site Code", "Station ID", "Date", "Count"},
                                                       Environment::Marine,
                                                       ColumnRole::Site,
                                                       {0, 1}},
                                           UnclearCase{"TwoIndicatorColumns",
                                                       {"Date", "E. coli MPN", "E. coli CFU"},
                                                       Environment::Freshwater,
                                                       ColumnRole::Count,
                                                       {1, 2}}),
                         [](const auto& test) { return std::string{test.param.name}; });

// Of a wide table's columns, the environment's own indicator is the count.
TEST(TableColumns, TheMarineIndicatorIsTheCountOfAWideTable) {
    // One header is read twice with only the environment changed, so neither the position nor the
    // spelling of a column can account for the answer.
    const std::vector<std::string_view> header{"Beach", "Date", "E_Coli", "Enterococci"};
    EXPECT_EQ(findTableColumns(header, Environment::Marine).columns.count, 3U);
    EXPECT_EQ(findTableColumns(header, Environment::Freshwater).columns.count, 2U);
}

// Date columns that no name tells apart are read as one, checked row by row.
TEST(TableColumns, DateColumnsOfNoWellKnownNameAreCheckedToBeOneDate) {
    const std::vector<std::string_view> header{"Beach", "sdatetime", "sdate", "Result"};
    const ColumnFinding finding = findTableColumns(header);
    EXPECT_FALSE(anyUnclear(finding));
    // The leftmost of the equal date columns becomes the date, and the others are listed in
    // sameDay instead of making the role unclear, as equal counts or sites would.
    EXPECT_EQ(finding.columns.date, 1U);
    EXPECT_EQ(finding.columns.sameDay, std::vector<std::size_t>{2});
    // Two well-known names tell them apart no better; the date's count candidate stays no count.
    const std::vector<std::string_view> both{"Sample Date", "Beach", "Date", "Date result",
                                             "Result"};
    const ColumnFinding twoKnown = findTableColumns(both);
    EXPECT_FALSE(anyUnclear(twoKnown));
    EXPECT_EQ(twoKnown.columns.date, 0U);
    // "Date result" holds a count word too, but it is listed here among the dates, so it does not
    // compete with "Result" for the count.
    EXPECT_EQ(twoKnown.columns.sameDay, (std::vector<std::size_t>{2, 3}));
    EXPECT_EQ(twoKnown.columns.count, 4U);
    EXPECT_EQ(twoKnown.columns.site, 1U);
}

TEST(TableColumns, ThePlaceAndTheExportsColumnsByTheirNames) {
    const std::vector<std::string_view> header{"City",          "Beach",          "Date",
                                               "Enterococcus",  "Parameter",      "Units",
                                               "Lab_Qualifier", "Reporting_Limit"};
    const TableColumns columns = findTableColumns(header, Environment::Marine).columns;
    // "City" is the place because a site column stands beside it. The county header at the end of
    // the test has no site, and there the place stays empty.
    EXPECT_EQ(columns.place, 0U);
    EXPECT_EQ(columns.site, 1U);
    EXPECT_EQ(columns.count, 3U);
    EXPECT_EQ(columns.parameter, 4U);
    // Units and qualifiers are lists and are compared whole, so a second column slipping into
    // either would fail; the other roles checked here hold one index.
    EXPECT_EQ(columns.units, std::vector<std::size_t>{5});
    EXPECT_EQ(columns.qualifiers, std::vector<std::size_t>{6});
    EXPECT_EQ(columns.limit, 7U);
    // Without a site there is nothing to tell apart.
    const std::vector<std::string_view> oneSite{"County", "Date", "Count"};
    EXPECT_FALSE(findTableColumns(oneSite).columns.place);
}

// A column chosen by its name or its number overrides what the header tells, and takes it
// from every other role; a choice that names no column, or two, says so.
TEST(TableColumns, ChosenByNameOrNumber) {
    // By the rules tested above, this header leaves two roles open, with two well-known counts and
    // two beach columns, so each pick below has something to settle.
    const std::vector<std::string_view> header{"Date", "Result", "Count", " Beach ", "Beach"};
    TableColumnChoice choice;
    // A typed name is matched without regard to case, so "count" finds "Count" and takes the role
    // from "Result".
    choice[ColumnRole::Count] = ColumnPick::typed("count");
    // A typed number counts columns from one, so 5 is the last column, index 4 in the finding. A
    // number can tell apart two columns that share a name.
    choice[ColumnRole::Site] = ColumnPick::typed("5");
    ColumnFinding finding = findTableColumns(header, Environment::Freshwater, choice);
    EXPECT_EQ(finding.pickFault, "");
    EXPECT_FALSE(anyUnclear(finding));
    EXPECT_EQ(finding.columns.count, 2U);
    EXPECT_EQ(finding.columns.site, 4U);

    // The same choice is reused from here on: the count pick stays in force and only the site pick
    // changes. The blanks around " Beach " do not set it apart, so the name fits columns 4 and 5
    // and is refused instead of going to the first of them.
    choice[ColumnRole::Site] = ColumnPick::typed("Beach");  // two columns are named so
    finding = findTableColumns(header, Environment::Freshwater, choice);
    ASSERT_FALSE(finding.pickFault.empty());
    EXPECT_NE(finding.pickFault.find("--site-column Beach: columns 4 and 5 are named so"),
              std::string::npos)
        << finding.pickFault;

    // The header has five columns, so 9 names none of them, and the message gives the range that
    // would do.
    choice[ColumnRole::Site] = ColumnPick::typed("9");
    finding = findTableColumns(header, Environment::Freshwater, choice);
    ASSERT_FALSE(finding.pickFault.empty());
    EXPECT_NE(finding.pickFault.find("columns 1 to 5"), std::string::npos) << finding.pickFault;

    choice[ColumnRole::Site] = ColumnPick::typed("Strand");
    finding = findTableColumns(header, Environment::Freshwater, choice);
    ASSERT_FALSE(finding.pickFault.empty());
    EXPECT_NE(finding.pickFault.find("no column of the table is named so"), std::string::npos);

    // Choosing no column is a choice in itself, unlike leaving the role unpicked: the site stays
    // empty without a fault, although two columns are named like one.
    choice[ColumnRole::Site] = ColumnPick::noColumn();
    finding = findTableColumns(header, Environment::Freshwater, choice);
    EXPECT_EQ(finding.pickFault, "");
    EXPECT_FALSE(finding.columns.site);
}

}  // namespace
}  // namespace kelpwise
