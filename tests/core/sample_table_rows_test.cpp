#include <gtest/gtest.h>

#include <string>

#include "table/sample_table.h"

namespace kelpwise {
namespace {

// A bad row's whole message, word for word: what an officer reads, and what the grader's
// reports hold.
struct RowMessageCase {
    // The name becomes part of the test's name through the function at the end of the case list.
    // GoogleTest takes only letters, digits and underscores there, and no two cases may share a
    // name.
    const char* name;
    std::string text;
    TableOptions options;
    std::string message;
    std::string caption;
    // The row stops the table; else it stops its own site, "B", only.
    bool wholeTable = false;
};

class RowMessages : public ::testing::TestWithParam<RowMessageCase> {};

TEST_P(RowMessages, SayWhereAndWhatInFull) {
    const RowMessageCase& c = GetParam();
    const TableReadResult result = readSampleTable({c.text, "samples.csv", "unused"}, c.options);
    // The table's error is the starting point and stays null when there is none. The loop then
    // looks for the error of "B", the site of the added bad row; an error at the good site "A" is
    // not accepted in its place.
    const TableMessage* error = result.error ? &*result.error : nullptr;
    for (const TableSite& site : result.sites) {
        if (site.name == "B" && site.error) {
            error = &*site.error;
        }
    }
    // This has to stop the test when no error was found, because the comparisons below read
    // through the pointer.
    ASSERT_NE(error, nullptr);
    // The text alone would not show where the error was kept. For one site's bad row the table's
    // own error must be empty, so that the other sites can still be used.
    EXPECT_EQ(result.error.has_value(), c.wholeTable);
    EXPECT_EQ(error->text, c.message);
    EXPECT_EQ(error->caption, c.caption);
}

const std::string kRows = "Site,Date,Count,Method,Depth\nA,2024-01-15,5,A,S\n";
// A second start with unit, qualifier and limit columns, for the rules that need them. Its good
// row leaves the last two empty, which is allowed.
const std::string kExport =
    "Site,Date,Result,Unit,Qualifier,Detection Limit\n"
    "A,2024-06-01,5,MPN/100 mL,,\n";
const char* const kEntry = "Import Failed - Invalid Entry";
const char* const kDate = "Import Failed - Invalid Date Entry";
// The endings begin with a line break because they are joined directly to the last line of a
// message. Which one a case uses has to agree with its wholeTable.
const std::string kSiteAborted =
    "\nImporting of this site aborted; the table's other sites are read.";
const std::string kTableAborted = "\nImporting of the table aborted.";

INSTANTIATE_TEST_SUITE_P(
    Kinds, RowMessages,
    ::testing::Values(
        RowMessageCase{"Count",
                       kRows + "B,2024-01-16,abc,A,S\n",
                       {},
                       "Invalid count on line 3 of samples.csv\nSite: B\nColumn: Count\nEntry: "
                       "'abc'" +
                           kSiteAborted,
                       kEntry},
        RowMessageCase{"Method",
                       kRows + "B,2024-01-16,5,C,S\n",
                       {},
                       "Invalid method on line 3 of samples.csv\nSite: B\nColumn: Method\nEntry: "
                       "'C'\n(Valid entries: A,B)" +
                           kSiteAborted,
                       kEntry},
        RowMessageCase{"Depth",
                       kRows + "B,2024-01-16,5,A, 0.3 \n",
                       {},
                       "Invalid depth on line 3 of samples.csv\nSite: B\nColumn: Depth\nEntry: "
                       "'0.3'\n(Valid entries: S,D)" +
                           kSiteAborted,
                       kEntry},
        RowMessageCase{"DateThatReadsMonthFirst",
                       kRows + "B,01/15/2024,5,A,S\n",
                       {},
                       "Invalid date on line 3 of samples.csv\nSite: B\nColumn: Date\nEntry: "
                       "'01/15/2024'\nRead day first, it is no date; month first, it is." +
                           kSiteAborted,
                       kDate},
        RowMessageCase{"DateThatReadsDayFirst", kRows + "B,15/01/2024,5,A,S\n",
                       TableOptions{.monthFirst = true},
                       "Invalid date on line 3 of samples.csv\nSite: B\nColumn: Date\nEntry: "
                       "'15/01/2024'\nRead month first, it is no date; day first, it is." +
                           kSiteAborted,
                       kDate},
        RowMessageCase{"DateOfNoForm",
                       kRows + "B,2024-01-16T25:00,5,A,S\n",
                       {},
                       "Invalid date on line 3 of samples.csv\nSite: B\nColumn: Date\nEntry: "
                       "'2024-01-16T25:00'" +
                           kSiteAborted,
                       kDate},
        RowMessageCase{"Year",
                       kRows + "B,31.12.1899 10:15,5,A,S\n",
                       {},
                       "Invalid date on line 3 of samples.csv\nSite: B\nColumn: Date\nEntry: "
                       "'31.12.1899 10:15'\nYear entries must be between 1900 and 2100" +
                           kSiteAborted,
                       kDate},
        RowMessageCase{"Site",
                       kRows + " ,2024-01-16,5,A,S\n",
                       {},
                       "Invalid site on line 3 of samples.csv\nColumn: Site\nEntry: ''\nEvery "
                       "row needs its site." +
                           kTableAborted,
                       kEntry,
                       true},
        RowMessageCase{"FieldsTooFew",
                       kRows + "B,2024-01-16\n",
                       {},
                       "Invalid count on line 3 of samples.csv\nThe row has fewer fields than the "
                       "header: which site it is cannot be told.\nColumn: Count\nEntry: ''" +
                           kTableAborted,
                       kEntry,
                       true},
        RowMessageCase{
            "QuoteNeverClosed",
            kRows + "\"B,2024-01-16,5,A,S\nC,2024-01-17,5,A,S\n",
            {},
            "A quoted entry that begins on line 3 of samples.csv is never closed" + kTableAborted,
            kEntry,
            true},
        RowMessageCase{"Unit",
                       kExport + "B,2024-06-02,5,mg/L,,\n",
                       {},
                       "Invalid unit on line 3 of samples.csv\nSite: B\nColumn: Unit\nEntry: "
                       "'mg/L'\nCounts are read per 100 mL (MPN/100 mL, CFU/100 mL, #/100 mL)." +
                           kSiteAborted,
                       kEntry},
        RowMessageCase{"BelowTheLimitWithNoLimit",
                       kExport + "B,2024-06-02,,,ND,\n",
                       {},
                       "A result below the limit on line 3 of samples.csv has no limit to give "
                       "it: neither a result nor a detection limit.\nQualifier: 'ND'" +
                           kSiteAborted,
                       kEntry},
        RowMessageCase{"DatesThatDiffer",
                       "Beach,sdatetime,sdate,Result\nWeir,2024-06-01 09:30,2024-06-01,5\n"
                       "Weir,2024-06-15 09:00,2024-06-16,8\n",
                       {},
                       "The date columns give two different days on line 3 of samples.csv: "
                       "\"sdatetime\" (column 2), \"sdate\" (column 3).\nWhich is the sample "
                       "date is not clear. Choose it with --date-column NAME or NUMBER in "
                       "kelpwise-grade, or in the column choices of the program's Choose a Site "
                       "dialog.",
                       "Import Failed - Columns Not Clear",
                       true}),
    [](const auto& test) { return std::string{test.param.name}; });

}  // namespace
}  // namespace kelpwise
