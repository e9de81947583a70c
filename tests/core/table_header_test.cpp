/*
 * Holds the reading of a table's header to exact results: the messages for one that cannot be
 * used, the separator picked, and the blank lines passed over before it. The message cases run
 * through one parameterized test, which gives readSampleTable a short text, with column choices in
 * some cases, and compares the whole error. The separator test compares the column names found,
 * and the last test feeds one LeadingBlanks a text that grows step by step.
 */
#include "table/table_header.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "table/sample_table.h"
#include "table/sample_table_columns.h"

namespace kelpwise {
namespace {

// The header's messages as a whole, so that every word of them is held: the officer reads
// them, and the program's dialog and the grader show them as they are.
struct HeaderMessageCase {
    // Becomes part of the test's name through the lambda that ends the suite, so it has to be
    // unique and hold only letters, digits and underscores, as GoogleTest requires.
    const char* name;
    std::string text;
    std::string message;
    // Cases are filled in by position, so one that sets a later field has to spell out those
    // before it: the cases that expect isTable to be false also give a caption and an empty
    // choice.
    std::string_view caption = kUnclearColumnsCaption;
    TableColumnChoice choice = {};
    // Stays true when a column is unclear, repeated or wrongly chosen, and even when no rows
    // follow the header. It is false when a date or count column is not found, a quote stays open
    // or all lines are blank.
    bool isTable = true;
    // Expected when one of date and count is found without the other, or a quoted name is left
    // open. A header with neither, such as "Name, Level", is taken as no table at all, and both
    // flags are false.
    bool faultyHeader = false;
};

// Fills one role and leaves the others for the reader to find. A typed pick holds a name or a
// number counted from 1, while at takes an index counted from 0, so at(6) is reported as column 7.
// noColumn leaves the role out, which the date does not allow.
TableColumnChoice chosen(ColumnRole role, ColumnPick pick) {
    TableColumnChoice choice;
    choice[role] = std::move(pick);
    return choice;
}

// Starts with a line break because it follows the sentence that lists the candidate columns. It
// names the count option; the case with unclear sites spells out the site's own version.
const std::string kChoose =
    "\nChoose it with --count-column NAME or NUMBER in kelpwise-grade, or in the column choices "
    "of the program's Choose a Site dialog.";
// The last part is why "Last Updated" and "Date updated" do not serve as dates in the cases below,
// though both contain "date".
const std::string kDateRule =
    "\nA date column's name contains \"date\" (or, when none does, \"time\"), and is not about "
    "updating, creating or exporting.";
const std::string kCountRule =
    "\nA count column's name contains \"count\", \"result\", \"value\", \"E. coli\", "
    "\"Enterococci\", \"entero\", \"CFU\" or \"MPN\".";

class HeaderMessages : public ::testing::TestWithParam<HeaderMessageCase> {};

TEST_P(HeaderMessages, SayWhatIsWrongWithTheHeader) {
    const HeaderMessageCase& c = GetParam();
    TableOptions options;
    options.columns = c.choice;
    const TableReadResult result = readSampleTable({c.text, "t.csv", "T"}, options);
    // The lines after this read through the optional error, so the test has to stop here when
    // there is none.
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->text, c.message);
    EXPECT_EQ(result.error->caption, c.caption);
    EXPECT_EQ(result.isTable, c.isTable);
    EXPECT_EQ(result.faultyHeader, c.faultyHeader);
    EXPECT_TRUE(result.sites.empty());
}

// Messages count columns from 1. Names are alike when they match without regard to case, outer
// blanks or dots, so "M.D.L" repeats "MDL", while "MDL" and "LOD" are two names and raise nothing.
// The first of the alike columns gives the spelling shown. When both the parameter and the method
// are repeated, just the parameter is told; unclear sites and counts, or a bad choice and an
// unclear count, share one message. A typed name is trimmed, and one that fits several columns is
// refused with a request for a number.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeaderMessages,
    ::testing::Values(
        HeaderMessageCase{"TwoParameterColumns", "Site,Date,Count,Parameter, Parameter\nA,1,2\n",
                          "More than one column of t.csv is named \"Parameter\" (columns 4, 5): "
                          "which holds the parameter is not clear. Rename the others, or leave "
                          "them out of the table."},
        HeaderMessageCase{"TwoLimitsOfOneName", "Date,Count,MDL,M.D.L\n",
                          "More than one column of t.csv is named \"MDL\" (columns 3, 4): which "
                          "holds the detection limit is not clear. Rename the others, or leave "
                          "them out of the table."},
        HeaderMessageCase{"TwoLimitsOfTwoNamesAreNoneAlike", "Date,Count,MDL,LOD\n",
                          "No samples found in t.csv below its header", kNoData},
        HeaderMessageCase{"TwoCities", "Beach,Date,Count,Town,City,CITY\n",
                          "More than one column of t.csv is named \"City\" (columns 5, 6): which "
                          "holds the place is not clear. Rename the others, or leave them out of "
                          "the table."},
        HeaderMessageCase{"TwoMethods", "Date,Count,Method,Depth,method\n",
                          "More than one column of t.csv is named \"Method\" (columns 3, 5): "
                          "which holds the method is not clear. Rename the others, or leave them "
                          "out of the table."},
        HeaderMessageCase{"TwoDepthsAfterOneMethod", "Depth,Date,Count,Method,Depth,Depth\n",
                          "More than one column of t.csv is named \"Depth\" (columns 1, 5, 6): "
                          "which holds the depth is not clear. Rename the others, or leave them "
                          "out of the table."},
        HeaderMessageCase{"TheParameterIsToldBeforeTheMethod",
                          "Method,Method,Date,Count,Analyte,Analyte\n",
                          "More than one column of t.csv is named \"Analyte\" (columns 5, 6): "
                          "which holds the parameter is not clear. Rename the others, or leave "
                          "them out of the table."},
        HeaderMessageCase{"TwoCounts", "Beach,Date,Result,Count\n",
                          "More than one column of t.csv could be the count: \"Result\" (column "
                          "3), \"Count\" (column 4)." +
                              kChoose},
        HeaderMessageCase{"TwoSitesAndTwoCounts", "Site Code,Station ID,Date,Result,Count\n",
                          "More than one column of t.csv could be the site: \"Site Code\" "
                          "(column 1), \"Station ID\" (column 2).\nChoose it with --site-column "
                          "NAME or NUMBER in kelpwise-grade, or in the column choices of the "
                          "program's Choose a Site dialog.\nMore than one column of t.csv could "
                          "be the count: \"Result\" (column 4), \"Count\" (column 5)." +
                              kChoose},
        HeaderMessageCase{"AChoiceOfNoColumnAndTwoCounts", "Beach,Date,Result,Count\n",
                          "The columns chosen for t.csv cannot be used:\n--site-column Strand: "
                          "no column of the table is named so\nMore than one column of t.csv "
                          "could be the count: \"Result\" (column 3), \"Count\" (column 4)." +
                              kChoose,
                          kUnclearColumnsCaption,
                          chosen(ColumnRole::Site, ColumnPick::typed("Strand"))},
        HeaderMessageCase{"TheDateLeftOut", "Date,Count\n",
                          "The columns chosen for t.csv cannot be used:\nThe date column cannot "
                          "be left out",
                          kUnclearColumnsCaption, chosen(ColumnRole::Date, ColumnPick::noColumn())},
        HeaderMessageCase{"ACountOfTwoNames", "Date,Count,count, count\n",
                          "The columns chosen for t.csv cannot be used:\n--count-column count: "
                          "columns 3 and 4 are named so; choose one by its number",
                          kUnclearColumnsCaption,
                          chosen(ColumnRole::Count, ColumnPick::typed(" count "))},
        HeaderMessageCase{"ACountOfThreeNamesInAnyCase", "Date,Count,COUNT,count\n",
                          "The columns chosen for t.csv cannot be used:\n--count-column cOUNT: "
                          "columns 2, 3 and 4 are named so; choose one by its number",
                          kUnclearColumnsCaption,
                          chosen(ColumnRole::Count, ColumnPick::typed("cOUNT"))},
        HeaderMessageCase{"ACountNumberPastTheColumns", "Date,Count\n",
                          "The columns chosen for t.csv cannot be used:\n--count-column 3: the "
                          "table has columns 1 to 2",
                          kUnclearColumnsCaption,
                          chosen(ColumnRole::Count, ColumnPick::typed("3"))},
        HeaderMessageCase{"ACountNumberOfTenDigits", "Date,Count\n",
                          "The columns chosen for t.csv cannot be used:\n--count-column "
                          "0000000001: the table has columns 1 to 2",
                          kUnclearColumnsCaption,
                          chosen(ColumnRole::Count, ColumnPick::typed("0000000001"))},
        HeaderMessageCase{"ACountColumnPastTheColumns", "Date,Count\n",
                          "The columns chosen for t.csv cannot be used:\nThe table has no column 7",
                          kUnclearColumnsCaption, chosen(ColumnRole::Count, ColumnPick::at(6))},
        HeaderMessageCase{"NeitherDateNorCount",
                          "Name, Level \n1,2\n",
                          "No date or count column found in t.csv" + kDateRule + kCountRule +
                              "\nColumns: \"Name\", \"Level\"",
                          kNoData,
                          {},
                          false,
                          false},
        HeaderMessageCase{"NoCount",
                          "Site,Last Updated,Date\n",
                          "No count column found in t.csv" + kCountRule +
                              "\nColumns: \"Site\", \"Last Updated\", \"Date\"",
                          kNoData,
                          {},
                          false,
                          true},
        HeaderMessageCase{"NoDateButAnUpdate",
                          "Site,Date updated,Result\n",
                          "No date column found in t.csv" + kDateRule +
                              "\nColumns: \"Site\", \"Date updated\", \"Result\"",
                          kNoData,
                          {},
                          false,
                          true},
        HeaderMessageCase{"AQuoteNeverClosed",
                          "Site,Date,\"Count\n1,2,3\n",
                          "The header of t.csv holds a quoted name that is never closed",
                          kNoData,
                          {},
                          false,
                          true},
        HeaderMessageCase{"OnlyBlankLines",
                          " \n\t\r\n\n",
                          "No MAC data found in file t.csv",
                          kNoData,
                          {},
                          false,
                          false}),
    [](const auto& test) { return std::string{test.param.name}; });

// The separator is the one under which the header names a date and a count, the most frequent
// in the first line that is not blank tried first.
TEST(HeaderSeparator, IsTheOneUnderWhichTheHeaderIsATables) {
    // In the second text the first line that is not blank has three semicolons and two commas, so
    // the semicolon is tried first and fits. The third has two semicolons and three commas, so the
    // comma comes first and "Date;Count;N" stays one name. In the last, a semicolon would leave
    // "Date" and "Count" in one name, and the tab parts them.
    const struct {
        std::string text;
        std::vector<std::string> names;
    } cases[] = {
        {"Date;Count,Site\n", {"Date", "Count,Site"}},  // no count under the comma
        {"\n  \nDate;Count;N;M,Date,Count\n", {"Date", "Count", "N", "M,Date,Count"}},
        {"Date;Count;N,Date,Count,M\n", {"Date;Count;N", "Date", "Count", "M"}},
        {"Date\tCount;N\n", {"Date", "Count;N"}},
    };
    for (const auto& c : cases) {
        // These texts are a header and nothing more: the names are filled in and isTable holds
        // even without a row.
        const TableReadResult result = readSampleTable({c.text, "t.csv", "T"});
        EXPECT_TRUE(result.isTable) << c.text;
        EXPECT_EQ(result.columns.names, c.names) << c.text;
    }
}

// Blank lines before the header are dropped as more of the text is read, each looked at once;
// a CR at the end of what is read so far waits for what follows it.
TEST(LeadingBlanks, DropsTheBlankLinesBeforeTheHeaderAsTheTextGrows) {
    const std::string_view text = " \t\r\n\n \r\nDate,Count\n";
    // Each step gives how much of the text has been read and the running totals to expect. The
    // first 3 bytes end in a CR, so nothing goes; after 5, two ended lines are gone, 4 bytes and
    // 1; the whole text adds the third line's 3 bytes, making 8, and reaches the header.
    const struct {
        std::size_t readSoFar;
        std::size_t dropped;
        bool filled;
        std::int64_t lines;
    } steps[] = {{3, 0, false, 0}, {5, 5, false, 2}, {text.size(), 8, true, 3}};
    // One object serves all the steps, as its line count carries over between calls: 2, then 3.
    LeadingBlanks blanks;
    std::size_t dropped = 0;
    for (const auto& step : steps) {
        // Each step offers only the text after what was already dropped, so the last one starts at
        // byte 5.
        std::string_view rest = text.substr(dropped, step.readSoFar - dropped);
        const std::size_t before = rest.size();
        blanks.drop(rest);
        dropped += before - rest.size();
        EXPECT_EQ(dropped, step.dropped) << step.readSoFar;
        EXPECT_EQ(blanks.filled, step.filled) << step.readSoFar;
        EXPECT_EQ(blanks.lines, step.lines) << step.readSoFar;
        EXPECT_FALSE(blanks.tooLong);
    }
    EXPECT_EQ(text.substr(dropped), "Date,Count\n");
}

}  // namespace
}  // namespace kelpwise
