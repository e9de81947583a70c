// Sample tables as exports give them: columns that more than one could be, a place beside the
// site, and long tables of several parameters with units, qualifiers and visits without a
// sample.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/text_file.h"
#include "table/sample_table.h"
#include "table/sample_table_columns.h"

namespace kelpwise {
namespace {

// Messages quote the file name they are given, so "export.csv" here must match the text the tests
// look for. With no options the read is a freshwater one: it keeps the E. coli rows, as the tests
// that compare it with readMarine rely on.
TableReadResult readTable(std::string_view text, const TableOptions& options = {}) {
    return readSampleTable({text, "export.csv", "Named after the file"}, options);
}

TableReadResult readMarine(std::string_view text) {
    return readTable(text, {.environment = Environment::Marine});
}

// KELPWISE_TEST_DATA comes from the build and must name the directory that holds "tables". The
// file is read whole into a string, which the caller has to keep for as long as a view of it is
// read.
std::string fixture(const std::string& name) {
    return readWholeFile(std::string{KELPWISE_TEST_DATA} + "/tables/" + name).value();
}

// The order is that of the result, so a comparison with this list checks the order of the sites as
// well as their names.
std::vector<std::string> siteNames(const TableReadResult& result) {
    std::vector<std::string> names;
    for (const TableSite& site : result.sites) {
        names.push_back(site.name);
    }
    return names;
}

// Each site's samples as "count text@year-month-day".
std::vector<std::vector<std::string>> samplesOf(const TableReadResult& result) {
    std::vector<std::vector<std::string>> all;
    for (const TableSite& site : result.sites) {
        // The list is added before the samples are looked at, so a site without samples gives an
        // empty list and index i here stays the site at result.sites[i].
        all.emplace_back();
        for (const MacSample& sample : site.samples) {
            // The count is taken as text, so "<10" and "10" stay apart. Month and day are not
            // padded: 2024-06-01 comes out as 2024-6-1, and expected values must be written that
            // way.
            all.back().push_back(sample.countText.str() + "@" + std::to_string(sample.year) + "-" +
                                 std::to_string(sample.month) + "-" + std::to_string(sample.day));
        }
    }
    return all;
}

bool holds(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

// The same outcome however the table is cut into runs and threads.
void expectSameInRuns(std::string_view text, const TableOptions& options) {
    // The last argument gives the bytes of a run and the number of threads. A run one byte longer
    // than the text, on one thread, reads the table uncut and is the measure for the others.
    const TableReadResult whole =
        readSampleTable({text, "export.csv", "x"}, options, {text.size() + 1, 1});
    // Many rows are longer than 16 bytes ("Weir,2024-06-01,Escherichia coli,50" has 35), so the
    // smallest run puts cuts inside rows and the larger ones let several short rows share a run.
    for (const std::size_t runBytes : {std::size_t{16}, std::size_t{64}, std::size_t{200}}) {
        const TableReadResult inRuns =
            readSampleTable({text, "export.csv", "x"}, options, {runBytes, 3});
        EXPECT_EQ(siteNames(inRuns), siteNames(whole)) << runBytes;
        EXPECT_EQ(samplesOf(inRuns), samplesOf(whole)) << runBytes;
        // Only whether there is an error is compared, not its text. A site's own error is not
        // compared here either.
        EXPECT_EQ(inRuns.error.has_value(), whole.error.has_value()) << runBytes;
        // EXPECT lets the test go on after a failure, so the two lists may differ in length here.
        // Both bounds keep the index inside each of them.
        for (std::size_t i = 0; i < whole.sites.size() && i < inRuns.sites.size(); ++i) {
            EXPECT_EQ(inRuns.sites[i].otherParameterRows, whole.sites[i].otherParameterRows);
            EXPECT_EQ(inRuns.sites[i].noResultRows, whole.sites[i].noResultRows);
        }
    }
}

// ---- Which column is which ----

// A count column beside the indicator's: the freshwater indicator is the count; in marine
// water neither is, and the table is not read on a guess.
TEST(TableExports, ASampleCountBesideTheIndicatorIsNeverTheCount) {
    const std::string text =
        "Beach,Date,Sample Count,E. coli (MPN/100 mL)\nNorth,2024-06-01,1,610\n"
        "North,2024-06-08,1,<10\n";
    const TableReadResult fresh = readTable(text);
    // What is streamed after the assertion is evaluated only when it fails, which is when there is
    // an error to take the text from. ASSERT also ends the test there, before the samples are
    // compared.
    ASSERT_FALSE(fresh.error) << fresh.error->text;
    EXPECT_EQ(samplesOf(fresh),
              (std::vector<std::vector<std::string>>{{"610@2024-6-1", "<10@2024-6-8"}}));

    const TableReadResult marine = readMarine(text);
    ASSERT_TRUE(marine.error);
    // The text still counts as a table although it is refused: the error is about choosing a
    // column, not about the form of the file.
    EXPECT_TRUE(marine.isTable);
    EXPECT_TRUE(marine.sites.empty());
    EXPECT_EQ(marine.error->caption, kUnclearColumnsCaption);
    for (const std::string_view part :
         {"More than one column of export.csv could be the count:",
          "\"Sample Count\" (column 3), \"E. coli (MPN/100 mL)\" (column 4).",
          "--count-column NAME or NUMBER", "Choose a Site"}) {
        EXPECT_TRUE(holds(marine.error->text, part)) << part << " not in " << marine.error->text;
    }
    // What the program's dialog needs to ask.
    EXPECT_EQ(marine.columns.unclear[2], (std::vector<std::size_t>{2, 3}));
    EXPECT_EQ(marine.columns.names.size(), 4U);
    // The site column is known even though the count is not, so only the unclear role has to be
    // asked for.
    EXPECT_EQ(marine.columns.site, 0U);

    TableOptions chosen{.environment = Environment::Marine};
    // A typed number counts from 1, as in the message: "4" is the E. coli column at index 3. The
    // choice overrides the marine doubt, and the samples must equal those of the freshwater read.
    chosen.columns[ColumnRole::Count] = ColumnPick::typed("4");
    const TableReadResult byNumber = readTable(text, chosen);
    ASSERT_FALSE(byNumber.error) << byNumber.error->text;
    EXPECT_EQ(samplesOf(byNumber), samplesOf(fresh));
}

TEST(TableExports, ALocationTypeIsNoSiteBesideASiteName) {
    // Taking "Location Type" for the site would put all three rows under one site, "Lake". With
    // the right column, Weir's two rows join although Pier's stands between them, and Weir comes
    // first because its first row does.
    const TableReadResult result = readTable(
        "Location Type,Site Name,Sample Date,Result\nLake,Weir,2024-06-01,5\n"
        "Lake,Pier,2024-06-01,7\nLake,Weir,2024-06-08,9\n");
    ASSERT_FALSE(result.error) << result.error->text;
    EXPECT_EQ(siteNames(result), (std::vector<std::string>{"Weir", "Pier"}));
}

TEST(TableExports, TheDayARecordWasUpdatedIsNeverTheSampleDate) {
    // Both rows have the same update day, so a wrong choice would show as two samples on
    // 2024-9-30. The wrong column also stands first, so taking the first date column would fail.
    const TableReadResult result = readTable(
        "Beach,Last Updated,Sample Date,E. coli\nWeir,2024-09-30,2024-06-01,5\n"
        "Weir,2024-09-30,2024-07-03,7\n");
    ASSERT_FALSE(result.error) << result.error->text;
    EXPECT_EQ(samplesOf(result),
              (std::vector<std::vector<std::string>>{{"5@2024-6-1", "7@2024-7-3"}}));
}

// Two date columns that no name tells apart are one date while they give the same day.
TEST(TableExports, TwoDateColumnsOfTheSameDayAreOneDate) {
    // The second row agrees only when 08/06/2024 is read day first, as by default: 8 June, the day
    // of 2024-06-08T10:00. Month first it would be 6 August. The time of day and the written form
    // play no part in the comparison.
    const std::string agree =
        "Beach,sdatetime,sdate,Result\nWeir,2024-06-01 09:30,2024-06-01,5\n"
        "Weir,2024-06-08T10:00,08/06/2024,7\n";
    const TableReadResult one = readTable(agree);
    ASSERT_FALSE(one.error) << one.error->text;
    EXPECT_EQ(samplesOf(one),
              (std::vector<std::vector<std::string>>{{"5@2024-6-1", "7@2024-6-8"}}));
    expectSameInRuns(agree, {});

    const TableReadResult two = readTable(agree + "Weir,2024-06-15 09:00,2024-06-16,8\n");
    ASSERT_TRUE(two.error);
    EXPECT_EQ(two.error->caption, kUnclearColumnsCaption);
    EXPECT_TRUE(holds(two.error->text, "two different days on line 4 of export.csv"))
        << two.error->text;
    EXPECT_TRUE(holds(two.error->text, "\"sdatetime\" (column 2), \"sdate\" (column 3)."));
    // Role 1 is the date, and indexes 1 and 2 are the columns the message numbers 2 and 3. The
    // date column is left empty rather than set to the first of the two.
    EXPECT_EQ(two.columns.unclear[1], (std::vector<std::size_t>{1, 2}));
    EXPECT_FALSE(two.columns.date);

    TableOptions chosen;
    // With the column named, the other one is no longer compared: the row that stopped the table
    // gives 16 June from "sdate", not 15 June from "sdatetime".
    chosen.columns[ColumnRole::Date] = ColumnPick::typed("sdate");
    const TableReadResult byName =
        readTable(agree + "Weir,2024-06-15 09:00,2024-06-16,8\n", chosen);
    ASSERT_FALSE(byName.error) << byName.error->text;
    EXPECT_EQ(samplesOf(byName).at(0).back(), "8@2024-6-16");
}

// A state agency's beaches: CENTRO in three cities is three sites, each named with its city,
// and so is every other site of the table; without a name in two places, names stay.
TEST(TableExports, SitesOfOneNameInTwoPlacesAreNamedWithTheirPlace) {
    // The bytes C3 89 are one accented letter in UTF-8. The escape ends at the M only because M is
    // no hex digit; a letter from A to F in its place would be taken into the escape.
    const std::string text =
        "City,Beach,Date,Enterococcus\nITANHA\xC3\x89M,CENTRO,2024-01-02,10\n"
        "SANTOS,CENTRO,2024-01-02,200\nUBATUBA,CENTRO,2024-01-02,30\n"
        "SANTOS,GONZAGA,2024-01-02,40\nITANHA\xC3\x89M,CENTRO,2024-01-09,12\n";
    const TableReadResult result = readMarine(text);
    ASSERT_FALSE(result.error) << result.error->text;
    EXPECT_EQ(siteNames(result),
              (std::vector<std::string>{"CENTRO (ITANHA\xC3\x89M)", "CENTRO (SANTOS)",
                                        "CENTRO (UBATUBA)", "GONZAGA (SANTOS)"}));
    // The first and the last row share name and city, so they are one site with two samples,
    // although rows of other cities with the same beach name lie between them.
    EXPECT_EQ(samplesOf(result).at(0), (std::vector<std::string>{"10@2024-1-2", "12@2024-1-9"}));
    expectSameInRuns(text, {.environment = Environment::Marine});

    // Two cities alone do not bring the places into the names. CENTRO has two rows here, but both
    // in UBATUBA, so no name is in two places.
    const TableReadResult apart = readMarine(
        "City,Beach,Date,Enterococcus\nSANTOS,GONZAGA,2024-01-02,40\n"
        "UBATUBA,CENTRO,2024-01-02,30\nUBATUBA,CENTRO,2024-01-09,20\n");
    ASSERT_FALSE(apart.error) << apart.error->text;
    EXPECT_EQ(siteNames(apart), (std::vector<std::string>{"GONZAGA", "CENTRO"}));
}

// A site's key holds its place: sites of one name and place are one, and the key gives back
// the site and the place it was made of, whatever bytes they hold.
TEST(PlacedSites, AreNamedWithTheirPlaceOnlyWhereANameIsInTwoPlaces) {
    const auto named = [](const std::vector<std::pair<std::string, std::string>>& sites) {
        // The buffers are made at full size before the first key, because a key may be a view into
        // its buffer. Growing the vector in the loop could move the strings and leave earlier keys
        // pointing at freed memory.
        std::vector<std::string> buffers(sites.size());
        std::vector<std::string_view> keys;
        for (std::size_t i = 0; i < sites.size(); ++i) {
            keys.push_back(placedSiteKey(sites[i].first, sites[i].second, buffers[i]));
        }
        return placedSiteNames(keys);
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(named({{"CENTRO", "ITANHA\xC3\x89M"}, {"GONZAGA", "SANTOS"}, {"X", ""}}),
              (Names{"CENTRO", "GONZAGA", "X"}));
    // CENTRO in two places turns the places on for the whole list, but X has none and stays "X",
    // without empty brackets.
    EXPECT_EQ(named({{"CENTRO", "ITANHA\xC3\x89M"}, {"CENTRO", "SANTOS"}, {"X", ""}}),
              (Names{"CENTRO (ITANHA\xC3\x89M)", "CENTRO (SANTOS)", "X"}));
    // The site "AB" of no place is not the site "A" of the place "B".
    EXPECT_EQ(named({{"AB", ""}, {"A", "B"}, {"A", ""}}), (Names{"AB", "A (B)", "A"}));
    // Zero bytes in a name or a place must not be mistaken for the key's own structure. The
    // lengths are given because a string made from a plain literal would end at the first zero
    // byte. The two names differ, so the place is not shown.
    EXPECT_EQ(named({{std::string{"S\0\0", 3}, std::string{"\0", 1}}, {"S", ""}}),
              (Names{std::string{"S\0\0", 3}, "S"}));
    std::string a;
    std::string b;
    // Both keys are alive during the comparison, so each needs its own buffer. Joining name and
    // place without a mark between them would give "AB" for both and make two sites one.
    EXPECT_NE(placedSiteKey("AB", "", a), placedSiteKey("A", "B", b));
    EXPECT_EQ(placedSiteKey("A", "B", a), placedSiteKey("A", "B", b));
}

// ---- Long exports ----

struct IndicatorCase {
    std::string_view parameter;
    Environment environment;
    bool indicator;
};

// The fixture holds no state; it only carries the case, so each one is run and reported as its own
// test.
class IndicatorNames : public ::testing::TestWithParam<IndicatorCase> {};

TEST_P(IndicatorNames, KeepOnlyTheEnvironmentsRows) {
    const IndicatorCase& c = GetParam();
    // The same name is checked twice: here by the function alone, then through a whole read, so
    // that the reader and the function cannot come to differ unseen.
    EXPECT_EQ(namesIndicator(c.parameter, c.environment), c.indicator);
    // The parameter stands in quotes so that its stops, spaces or brackets, or an empty text, stay
    // one cell. Total Coliform is the indicator in neither environment, so the second row is left
    // out in every case.
    const TableReadResult result =
        readTable("Site,Date,Parameter,Value\nWeir,2024-06-01,\"" + std::string{c.parameter} +
                      "\",5\nWeir,2024-06-02,Total Coliform,900\n",
                  {.environment = c.environment});
    // When the first row is left out too, nothing remains to grade, and that is an error of the
    // table. The part looked for is where its message lists the parameters found.
    if (!c.indicator) {
        ASSERT_TRUE(result.error);
        EXPECT_TRUE(holds(result.error->text, "holds \"")) << result.error->text;
        return;
    }
    ASSERT_FALSE(result.error) << result.error->text;
    EXPECT_EQ(samplesOf(result), (std::vector<std::vector<std::string>>{{"5@2024-6-1"}}));
    EXPECT_EQ(result.sites[0].otherParameterRows, 1U);
}

constexpr Environment kFresh = Environment::Freshwater;
constexpr Environment kMarine = Environment::Marine;

// The true cases vary in capitals, stops, hyphens, underscores and added words. The answer depends
// on the environment as well: "Enterococci" is false for kFresh and true for kMarine. An empty
// parameter is no indicator.
INSTANTIATE_TEST_SUITE_P(
    Cases, IndicatorNames,
    ::testing::Values(
        IndicatorCase{"E. coli", kFresh, true}, IndicatorCase{"Escherichia coli", kFresh, true},
        IndicatorCase{"ESCHERICHIA COLI", kFresh, true}, IndicatorCase{"E.COLI", kFresh, true},
        IndicatorCase{"e-coli", kFresh, true}, IndicatorCase{"E_coli", kFresh, true},
        IndicatorCase{"Escherichia coli (E. coli)", kFresh, true},
        IndicatorCase{"Enterococci", kFresh, false}, IndicatorCase{"Fecal Coliform", kFresh, false},
        IndicatorCase{"Enterococci", kMarine, true}, IndicatorCase{"Enterococcus", kMarine, true},
        IndicatorCase{"ENTEROCOCCUS", kMarine, true}, IndicatorCase{"enterococci", kMarine, true},
        IndicatorCase{"Intestinal enterococci", kMarine, true},
        IndicatorCase{"Enterococcus spp.", kMarine, true},
        IndicatorCase{"Escherichia coli", kMarine, false}, IndicatorCase{"", kMarine, false}));

// E. coli and Enterococci rows in one file: each site is graded on its own indicator only, and
// where none is, the parameters found are listed.
TEST(TableExports, RowsOfOtherParametersAreLeftOutAndCounted) {
    const std::string text =
        "Site,Date,CharacteristicName,ResultMeasureValue\nWeir,2024-06-01,Escherichia coli,50\n"
        "Weir,2024-06-01,Enterococcus,9\nPier,2024-06-01,Enterococcus,4\n"
        "Pier,2024-06-01,E. coli,70\nWeir,2024-06-08,Enterococcus,11\n";
    const TableReadResult fresh = readTable(text);
    ASSERT_FALSE(fresh.error) << fresh.error->text;
    EXPECT_EQ(samplesOf(fresh),
              (std::vector<std::vector<std::string>>{{"50@2024-6-1"}, {"70@2024-6-1"}}));
    EXPECT_EQ(fresh.sites[0].otherParameterRows, 2U);
    EXPECT_EQ(fresh.sites[1].otherParameterRows, 1U);
    EXPECT_EQ(fresh.otherParameters, std::vector<std::string>{"Enterococcus"});
    const TableReadResult marine = readMarine(text);
    ASSERT_FALSE(marine.error) << marine.error->text;
    EXPECT_EQ(samplesOf(marine), (std::vector<std::vector<std::string>>{
                                     {"9@2024-6-1", "11@2024-6-8"}, {"4@2024-6-1"}}));
    expectSameInRuns(text, {});

    // Both rows are of other parameters, so there is no site to carry a message. The table's error
    // names the parameter column and each value found in it.
    const TableReadResult none = readTable(
        "Site,Date,Parameter,Result\nWeir,2024-06-01,Enterococcus,9\n"
        "Weir,2024-06-01,Total Coliform,90\n");
    ASSERT_TRUE(none.error);
    EXPECT_TRUE(holds(none.error->text,
                      "No E. coli rows in export.csv: its parameter column \"Parameter\" holds "
                      "\"Enterococcus\", \"Total Coliform\"."))
        << none.error->text;
}

// A site takes its place in the table at its first sample or bad row: a row of it left out
// before comes to it all the same, and a name with rows left out only is no site.
TEST(TableExports, ARowLeftOutDoesNotPlaceItsSite) {
    const std::string text =
        "Site,Date,CharacteristicName,ResultMeasureValue\nPier,2024-06-01,Enterococcus,4\n"
        "Dock,2024-06-01,Enterococcus,3\nWeir,2024-06-01,E. coli,50\n"
        "Pier,2024-06-02,E. coli,70\nDock,2024-06-02,Enterococcus,8\n"
        "Pier,2024-06-03,E. coli,x\nWeir,2024-06-04,Enterococcus,2\n";
    const TableReadResult fresh = readTable(text);
    ASSERT_FALSE(fresh.error) << fresh.error->text;
    EXPECT_EQ(siteNames(fresh), (std::vector<std::string>{"Weir", "Pier"}));
    EXPECT_EQ(samplesOf(fresh),
              (std::vector<std::vector<std::string>>{{"50@2024-6-1"}, {"70@2024-6-2"}}));
    EXPECT_EQ(fresh.sites[0].otherParameterRows, 1U);
    EXPECT_EQ(fresh.sites[1].otherParameterRows, 1U);
    EXPECT_FALSE(fresh.sites[0].error);
    ASSERT_TRUE(fresh.sites[1].error);
    EXPECT_TRUE(holds(fresh.sites[1].error->text, "line 7")) << fresh.sites[1].error->text;
    // With short runs, Pier's left-out row and its first sample can fall into different runs.
    // Joining the runs must still give the same order and counts.
    expectSameInRuns(text, {});
}

struct UnitCase {
    std::string_view unit;
    bool perHundredMl;
};

class Units : public ::testing::TestWithParam<UnitCase> {};

TEST_P(Units, OnlyCountsPer100MlAreRead) {
    const UnitCase& c = GetParam();
    EXPECT_EQ(isPer100MlCount(c.unit), c.perHundredMl);
    const TableReadResult result =
        readTable("Site,Date,Result,Unit\nWeir,2024-06-01,5,\"" + std::string{c.unit} + "\"\n");
    // A unit that is no count per 100 mL stops its site, not the table.
    ASSERT_FALSE(result.error) << result.error->text;
    // The only row is a bad one in the false cases, and there is still one site: a bad row places
    // its site, so that its error has somewhere to stand.
    ASSERT_EQ(result.sites.size(), 1U);
    const std::optional<TableMessage>& stopped = result.sites[0].error;
    EXPECT_EQ(!stopped, c.perHundredMl);
    if (!c.perHundredMl) {
        ASSERT_TRUE(stopped);
        EXPECT_TRUE(holds(stopped->text, "Invalid unit on line 2 of export.csv")) << stopped->text;
        EXPECT_TRUE(holds(stopped->text, "Site: Weir"));
        EXPECT_TRUE(holds(stopped->text, "per 100 mL"));
    }
}

// An empty unit is accepted as a count per 100 mL. "cfu/1000ml" begins like an accepted unit, so a
// search for "100" alone would let it through.
INSTANTIATE_TEST_SUITE_P(Cases, Units,
                         ::testing::Values(UnitCase{"MPN/100 mL", true},
                                           UnitCase{"CFU/100 mL", true}, UnitCase{"#/100mL", true},
                                           UnitCase{"cfu/100ml", true}, UnitCase{"MPN/100ml", true},
                                           UnitCase{"No./100 mL", true}, UnitCase{"", true},
                                           UnitCase{"mg/L", false}, UnitCase{"CFU/mL", false},
                                           UnitCase{"MPN/L", false}, UnitCase{"%", false},
                                           UnitCase{"cfu/1000ml", false}));

// Below the laboratory's limit: the result where there is one, else the limit, as "<N".
TEST(TableExports, QualifiersBelowTheLimitAndCellsWithoutAResult) {
    // Capitals, spaces around the text, stops and a remark in brackets make no difference: " u ",
    // "N.D." and "bdl (lab)" all mark a result below the limit.
    for (const std::string_view below : {"<", " u ", "ND", "Not Detected", "N.D.", "<MDL", "< rl",
                                         "Present Below Quantification Limit", "LT", "bdl (lab)"}) {
        EXPECT_TRUE(marksBelowLimit(below)) << below;
    }
    // "<10" is a result with its own number, not a qualifier, and "ltd" only begins with one. Both
    // show that the whole text has to match, not its start.
    for (const std::string_view other : {"", ">", "J", "Detected", "<10", "E", "NA", "ltd"}) {
        EXPECT_FALSE(marksBelowLimit(other)) << other;
    }
    for (const std::string_view none : {"", " \t", "NA", "n/a", "N/A ", "N.A.", "na (lab)"}) {
        EXPECT_TRUE(isNoResult(none)) << none;
    }
    // These must go on to be read as a count or refused as one. "nan" and "n/a/" only begin like a
    // missing result, and a carriage return is not blank here, though space and tab are.
    for (const std::string_view result : {"0", "<1", "none", "n/a/", "nan", "\r"}) {
        EXPECT_FALSE(isNoResult(result)) << result;
    }
}

TEST(TableExports, AResultBelowTheLimitIsACensoredSample) {
    // In order: no result with U takes the limit, "<10"; NA with ND does the same, "<1"; 5 with
    // "<" keeps its result over the limit, "<5"; 40 without a qualifier ignores the limit; "<2"
    // with u gets no second "<".
    const std::string text =
        "Site,Sample_Date,Result,Lab_Qualifier,Reporting_Limit\nWeir,2024-06-01,,U,10\n"
        "Weir,2024-06-02,NA,ND,1\nWeir,2024-06-03,5,<,10\nWeir,2024-06-04,40,,10\n"
        "Weir,2024-06-05,<2,u,\n";
    const TableReadResult result = readTable(text);
    ASSERT_FALSE(result.error) << result.error->text;
    EXPECT_EQ(samplesOf(result),
              (std::vector<std::vector<std::string>>{
                  {"<10@2024-6-1", "<1@2024-6-2", "<5@2024-6-3", "40@2024-6-4", "<2@2024-6-5"}}));
    const MacSample& first = result.sites[0].samples[0];
    // The sample holds the limit as a plain number and the sign as a flag, so code that uses the
    // count alone would take "<10" for 10.
    EXPECT_TRUE(first.lessThan);
    EXPECT_EQ(first.count, 10.0);

    // Here the detection condition takes the part of the qualifier and stands before the result,
    // so the columns are found by their names and not by their order.
    const TableReadResult portal = readTable(
        "Site,ActivityStartDate,ResultDetectionConditionText,ResultMeasureValue,"
        "DetectionQuantitationLimitMeasure/MeasureValue\nWeir,2024-06-01,Not Detected,,10\n"
        "Weir,2024-06-02,Present Below Quantification Limit,3,10\n");
    ASSERT_FALSE(portal.error) << portal.error->text;
    EXPECT_EQ(samplesOf(portal),
              (std::vector<std::vector<std::string>>{{"<10@2024-6-1", "<3@2024-6-2"}}));

    const TableReadResult noLimit =
        readTable("Site,Date,Result,Qualifier\nWeir,2024-06-01,7,\nWeir,2024-06-02,,ND\n");
    ASSERT_FALSE(noLimit.error);
    ASSERT_EQ(noLimit.sites.size(), 1U);
    const std::optional<TableMessage>& stopped = noLimit.sites[0].error;
    ASSERT_TRUE(stopped);
    EXPECT_TRUE(holds(stopped->text, "below the limit on line 3 of export.csv")) << stopped->text;
    EXPECT_TRUE(holds(stopped->text, "'ND'"));
}

// A visit without a sample is left out, and counted; a result of any other text is a bad row.
TEST(TableExports, ARowWithoutAResultIsLeftOutAndOtherTextIsABadRow) {
    const std::string text =
        "Site,Date,Result,Qualifier\nWeir,2024-06-01,NA,\nWeir,2024-06-02,12,\n"
        "Pier,2024-06-02,N/A,\nWeir,2024-06-03,,\nPier,2024-06-03,8,\n";
    const TableReadResult result = readTable(text);
    ASSERT_FALSE(result.error) << result.error->text;
    EXPECT_EQ(samplesOf(result),
              (std::vector<std::vector<std::string>>{{"12@2024-6-2"}, {"8@2024-6-3"}}));
    EXPECT_EQ(result.sites[0].noResultRows, 2U);
    EXPECT_EQ(result.sites[1].noResultRows, 1U);
    expectSameInRuns(text, {});

    // Text that is neither a count nor a known mark for no result stops its site. Leaving such a
    // row out would lose a result without a word.
    for (const std::string_view bad : {"TNTC", "abc"}) {
        const TableReadResult refused =
            readTable("Site,Date,Result,Qualifier\nWeir,2024-06-01," + std::string{bad} + ",\n");
        ASSERT_FALSE(refused.error) << bad;
        ASSERT_EQ(refused.sites.size(), 1U);
        ASSERT_TRUE(refused.sites[0].error) << bad;
        EXPECT_TRUE(holds(refused.sites[0].error->text, "Invalid count on line 2"))
            << refused.sites[0].error->text;
    }
}

// A portal's long export of 65 columns: its site, date, parameter, result, unit, qualifier and
// limit found among them, the rest not in the way.
TEST(TableExports, APortalsExportOfSixtyFiveColumns) {
    const std::string text = fixture("portal-long-export.csv");
    for (const Environment environment : {kFresh, kMarine}) {
        const TableReadResult result = readTable(text, {.environment = environment});
        ASSERT_FALSE(result.error) << result.error->text;
        // A lower bound is enough to show that the wide header was read whole; the checks below
        // depend on the right columns being found in it.
        ASSERT_GE(result.columns.names.size(), 60U);
        // The second name holds a comma, so its cell has to be kept as one for the columns after
        // it to stay in step.
        EXPECT_EQ(siteNames(result),
                  (std::vector<std::string>{"North Shore Beach", "Pine Point, East"}));
        // North Shore Beach has 22 rows of the graded indicator, 21 samples and one without a
        // result, and 22 rows of other parameters. The counts are the same in both environments,
        // so only the values below show which rows were taken.
        EXPECT_EQ(result.sites[0].samples.size(), 21U);  // one visit without a sample
        EXPECT_EQ(result.sites[1].samples.size(), 22U);
        EXPECT_EQ(result.sites[0].noResultRows, 1U);
        EXPECT_EQ(result.sites[0].otherParameterRows, 22U);
        const std::vector<std::string> first = samplesOf(result).at(0);
        EXPECT_EQ(first.at(0), environment == kFresh ? "40@2023-5-22" : "10@2023-5-22");
        EXPECT_EQ(first.at(3), "<10@2023-6-12");  // not detected: the limit
        expectSameInRuns(text, {.environment = environment});
    }
}

// Small exports as agencies and laboratories write them.
TEST(TableExports, SmallExportsReadAsTheirSitesAndSamples) {
    // The file's text is a temporary that ends with this statement, while the checks come after
    // it. The result must therefore own its names, counts and messages and not point into the
    // text.
    const TableReadResult places = readSampleTable(
        {fixture("state-agency-places.csv"), "places.csv", "x"}, {.environment = kMarine});
    ASSERT_FALSE(places.error) << places.error->text;
    EXPECT_EQ(siteNames(places), (std::vector<std::string>{"CENTRO (ITANHA\xC3\x89M)",
                                                           "CENTRO (SANTOS)", "GONZAGA (SANTOS)"}));
    EXPECT_EQ(samplesOf(places), (std::vector<std::vector<std::string>>{
                                     {"10@2024-1-2"}, {"<10@2024-1-2"}, {"40@2024-1-2"}}));

    const TableReadResult lab =
        readSampleTable({fixture("lab-qualifiers.csv"), "lab.csv", "x"}, {});
    ASSERT_FALSE(lab.error) << lab.error->text;
    EXPECT_EQ(siteNames(lab), (std::vector<std::string>{"Weir", "Pier"}));
    EXPECT_EQ(samplesOf(lab),
              (std::vector<std::vector<std::string>>{{"<10@2024-6-1"}, {"<12@2024-6-3"}}));
    // Both left-out rows are counted at their own site and under their own reason: Weir's is of
    // another parameter, Pier's has no result.
    EXPECT_EQ(lab.sites[0].otherParameterRows, 1U);
    EXPECT_EQ(lab.sites[1].noResultRows, 1U);
}

}  // namespace
}  // namespace kelpwise
