/*
 * Checks how a table of samples, one per row, is read into sites with their samples, date ranges
 * and errors. Helpers hand a text or a fixture file to readSampleTable and turn the samples and
 * site names into strings, so that one comparison covers a whole list. Parameterised suites run
 * one body over many layouts, counts, bad lines and headers. Errors have two levels: one on the
 * result stops the table and leaves it without sites, one on a site leaves the other sites read.
 * Several tests read one text in runs of different sizes and expect the same outcome. The last
 * test compares the table reader with the data file reader on random samples.
 */
#include "table/sample_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "common/text_file.h"
#include "mac/data_file_chunks.h"
#include "mac/mac_environment.h"
#include "sample_builders.h"
#include "table/sample_table_rows.h"

namespace kelpwise {
namespace {

using testing::sampleOn;

// The second string is the file name that messages quote, and the third names the site when the
// table has no site column. Many callers pass a text that is gone by the next statement, so the
// result must not point into it.
TableReadResult readTable(std::string_view text, TableOptions options = {}) {
    return readSampleTable({text, "samples.csv", "Named after the file"}, options);
}

std::string fixture(const std::string& name) {
    return readWholeFile(std::string{KELPWISE_TEST_DATA} + "/tables/" + name).value();
}

// The text is a temporary that ends with the return, so names, samples and messages in the result
// must hold their own bytes. The site name is "unused" because the fixtures read this way are not
// checked for it; a test that needs the name calls readSampleTable itself.
TableReadResult readFixture(const std::string& name, TableOptions options = {}) {
    return readSampleTable({fixture(name), name, "unused"}, options);
}

// One string carries every field the tests compare: date, count, the count as written, the two
// marks, method and depth. A field that is left out here is not compared by any test that goes
// through described, so a new field of MacSample has to be added to be covered.
std::string describe(const MacSample& s) {
    return std::to_string(s.year) + "-" + std::to_string(s.month) + "-" + std::to_string(s.day) +
           " " + std::to_string(s.count) + " '" + s.countText.str() + "'" +
           (s.lessThan ? " <" : "") + (s.greaterThan ? " >" : "") + " " + s.method + s.depth;
}

// Order is kept, so comparing two described lists also checks that the samples come in the
// expected order.
std::vector<std::string> described(std::span<const MacSample> samples) {
    std::vector<std::string> out;
    for (const MacSample& sample : samples) {
        out.push_back(describe(sample));
    }
    return out;
}

// Needed for calls such as described({sampleOn(...), ...}): a braced list can build a vector but
// not a span. The span made here is an exact match for the overload above, so the call does not
// come back to this one.
std::vector<std::string> described(const std::vector<MacSample>& samples) {
    return described(std::span{samples});
}

std::vector<std::string> siteNames(const TableReadResult& result) {
    std::vector<std::string> names;
    for (const TableSite& site : result.sites) {
        names.push_back(site.name);
    }
    return names;
}

// ---- Whole files as the programs that export them write them ----

TEST(SampleTable, ReadsALabExportWithByteOrderMarkCrLfAndQuotedNames) {
    // The errors are asserted before the sites are indexed, here and in the tests below: ASSERT
    // ends the test at once, whereas EXPECT would go on and index into an empty list.
    const TableReadResult result = readFixture("lab-export.csv");
    ASSERT_FALSE(result.error) << result.error->text;
    ASSERT_TRUE(result.isTable);
    EXPECT_EQ(siteNames(result),
              (std::vector<std::string>{"Sunny Cove, North", "Harbour Steps", "The \"Point\""}));
    // The second sample shows the order of the steps for depth d: "15.7" is first cut to 15 and
    // then doubled to 30. Doubling first would give 31.4 and so 31. The text stays "15.7" as
    // written.
    EXPECT_EQ(
        described(result.sites[0].samples),
        described({sampleOn(2024, 1, 15, 10, "<10"), sampleOn(2024, 1, 22, 30, "15.7", 'a', 'd'),
                   sampleOn(2023, 11, 30, 41, "41")}));
    EXPECT_EQ(described(result.sites[1].samples),
              described({sampleOn(2024, 1, 15, 2419, ">2419.6", 'B'),
                         sampleOn(2023, 11, 2, 0, "0", 'A', 's')}));
    EXPECT_EQ(described(result.sites[2].samples),
              described({sampleOn(2023, 12, 30, 1200, "1.2e3")}));
    // The earliest date belongs to the last of this site's three samples, which keep an order that
    // is not by date. The range must therefore come from comparing all dates, not from the ends of
    // the list.
    EXPECT_EQ(result.sites[0].earliest, (SampleDate{2023, 11, 30}));
    EXPECT_EQ(result.sites[0].latest, (SampleDate{2024, 1, 22}));
    EXPECT_FALSE(result.dayMonthAmbiguous);  // every date is year first
}

// A header line with an odd quote: how far the quote runs decides which separator is tried
// first, so the reading waits for the line's end, however the file is cut into runs.
TEST(SampleTable, AnOpenQuoteInTheHeaderReadsTheSameInRunsOfAnySize) {
    const std::string text =
        "SThe \"\"Point\"\"\",2023-12-30,1.2e3,,\r\nHarbour Steps,2023-11-02,0,A,s\r\n"
        "\"Station\tCollection time\tResult\r\nBay 1\t2024-06-01 08:00\t52\r\n";
    // A run one byte longer than the text takes it in whole, which gives the reference that the
    // smaller runs are measured against. The quote that opens before Station is not closed, so an
    // error is expected from each reading, and its wording must not depend on the cuts.
    const TableReadResult whole = readSampleTable({text, "t.csv", "T"}, {}, {text.size() + 1, 1});
    ASSERT_TRUE(whole.error.has_value());
    for (const std::size_t runBytes : {1U, 7U, 64U, 100U}) {
        const TableReadResult inRuns = readSampleTable({text, "t.csv", "T"}, {}, {runBytes, 1});
        ASSERT_TRUE(inRuns.error.has_value()) << runBytes;
        EXPECT_EQ(inRuns.error->text, whole.error->text) << runBytes;
    }
}

// Only the first byte-order mark is dropped, however the file is cut into runs.
TEST(SampleTable, OnlyTheFirstByteOrderMarkIsDropped) {
    const std::string text =
        "\xEF\xBB\xBF\xEF\xBB\xBF"
        "Site,Sampme Date\n\nx,y\n";
    // The header has no count column, so the table is refused and the message lists the column
    // names in quotes. That is how the test sees what is left of the marks: the second one must
    // still stand between the opening quote and Site.
    const TableReadResult whole = readSampleTable({text, "t.csv", "T"}, {}, {text.size() + 1, 1});
    ASSERT_TRUE(whole.error.has_value());
    EXPECT_NE(whole.error->text.find("\"\xEF\xBB\xBF"
                                     "Site\""),
              std::string::npos)
        << whole.error->text;
    for (const std::size_t runBytes : {1U, 7U}) {
        const TableReadResult inRuns = readSampleTable({text, "t.csv", "T"}, {}, {runBytes, 1});
        ASSERT_TRUE(inRuns.error.has_value());
        EXPECT_EQ(inRuns.error->text, whole.error->text) << runBytes;
    }
}

// Two exports pasted together: the second one's byte-order mark is dropped from the line it
// begins, and its header line, the first's again, is passed over; its sites are the first's.
TEST(SampleTable, APastedExportsMarkAndHeaderAreDropped) {
    // The two texts differ in what follows the second mark. In one it is the header again, in the
    // other a row whose first field is quoted, so the mark has to go before the quote is looked
    // for; otherwise the quote would not be at the start of its field.
    const std::string first = "\xEF\xBB\xBFSite,Sample Date,E. coli\r\n";
    const std::string rows = "Beach A,2024-01-15,10\r\n\"Beach B\",2024-01-16,20\r\n";
    const std::string again = "\xEF\xBB\xBFSite,Sample Date,E. coli\r\n";
    const std::string more = "\xEF\xBB\xBF\"Beach A\",2024-02-15,30\r\nBeach B,2024-02-16,40\r\n";
    for (const std::string& text : {first + rows + again + rows, first + rows + more}) {
        // A run of one byte cuts through the three-byte mark itself, nine bytes cut at changing
        // places in the lines, and the last size reads all at once.
        for (const std::size_t runBytes : {std::size_t{1}, std::size_t{9}, text.size() + 1}) {
            const TableReadResult result = readSampleTable({text, "t.csv", "T"}, {}, {runBytes, 2});
            ASSERT_FALSE(result.error) << result.error->text;
            EXPECT_EQ(siteNames(result), (std::vector<std::string>{"Beach A", "Beach B"}));
            for (const TableSite& site : result.sites) {
                EXPECT_FALSE(site.error) << site.error->text;
                // In the first text the same rows come twice, with the same dates and counts. Both
                // copies are kept, so a repeated row is a second sample and is not merged.
                EXPECT_EQ(site.samples.size(), 2U) << site.name;
            }
        }
    }
}

// A read that fails is the table's failure, never its end: /proc/self/mem fails its first
// read with EIO (nothing is mapped at address 0).
TEST(SampleTable, AFailedReadIsAnErrorNotTheEndOfTheTable) {
    if (!std::filesystem::exists("/proc/self/mem")) {
        GTEST_SKIP() << "no /proc/self/mem here";
    }
    // Both thread settings must give the same message, which names the path and the system's own
    // text for EIO, and must leave no sites behind.
    for (const unsigned threads : {1U, 0U}) {
        const TableReadResult read =
            readSampleTableFile("/proc/self/mem", "x", {}, {4096, threads});
        ASSERT_TRUE(read.error.has_value());
        EXPECT_EQ(read.error->text,
                  "Error reading MAC data file /proc/self/mem: " + systemErrorText(EIO));
        EXPECT_EQ(read.error->caption, "Error");
        EXPECT_TRUE(read.sites.empty());
    }
}

TEST(SampleTable, ReadsASemicolonTableWithDayFirstDotsAndNotesOverTwoLines) {
    const TableReadResult result = readFixture("council-semicolon.csv");
    ASSERT_FALSE(result.error) << result.error->text;
    EXPECT_EQ(siteNames(result), (std::vector<std::string>{"Strand Ost", "Strand West"}));
    EXPECT_EQ(described(result.sites[0].samples),
              described({sampleOn(2024, 1, 15, 20, "20"), sampleOn(2024, 2, 2, 35, "35"),
                         sampleOn(2024, 3, 1, 12, "12")}));
    EXPECT_EQ(described(result.sites[1].samples),
              described({sampleOn(2024, 1, 15, 10, "<10"), sampleOn(2024, 2, 28, 410, "410")}));
    EXPECT_FALSE(result.sites[0].dayMonthAmbiguous);  // 15.1. and 2.2. and 1.3.: 15 decides
    EXPECT_FALSE(result.dayMonthAmbiguous);
}

TEST(SampleTable, ReadsATabTableWhoseDateColumnIsATime) {
    const TableReadResult result = readFixture("portal-tabs.tsv");
    ASSERT_FALSE(result.error) << result.error->text;
    EXPECT_EQ(siteNames(result), (std::vector<std::string>{"Bay 1", "Bay 2"}));
    EXPECT_EQ(described(result.sites[0].samples),
              described({sampleOn(2024, 6, 1, 52, "52"), sampleOn(2024, 6, 8, 3, "3")}));
    EXPECT_EQ(described(result.sites[1].samples), described({sampleOn(2024, 6, 1, 1, "<1")}));
}

TEST(SampleTable, WithoutASiteColumnTheTableIsOneSiteNamedAfterTheFile) {
    // The fixture is read here without readFixture because the third string matters: it becomes
    // the name of the table's one site.
    const std::string text = fixture("one-site-ambiguous.csv");
    const TableReadResult result = readSampleTable({text, "one-site-ambiguous.csv", "One site"});
    ASSERT_FALSE(result.error) << result.error->text;
    ASSERT_EQ(result.sites.size(), 1U);
    EXPECT_EQ(result.sites[0].name, "One site");
    EXPECT_EQ(described(result.sites[0].samples),
              described({sampleOn(2024, 4, 3, 10, "10"), sampleOn(2024, 6, 5, 10, "<10"),
                         sampleOn(2024, 12, 11, 12, "12.5")}));
    // Each date has a day and a month of at most 12 (3 and 4, 5 and 6, 11 and 12), so no row shows
    // which comes first. The table is read all the same, day first, and the flag is what reports
    // the doubt.
    EXPECT_TRUE(result.sites[0].dayMonthAmbiguous);
    EXPECT_TRUE(result.dayMonthAmbiguous);
}

TEST(SampleTable, MonthFirstReadsTheSameTableTheOtherWayRound) {
    const TableReadResult result = readFixture("one-site-ambiguous.csv", {.monthFirst = true});
    ASSERT_FALSE(result.error) << result.error->text;
    // Day and month trade places in each sample: what was 3 April in the test above is now 4
    // March. The counts are untouched, and the earliest and latest dates follow the new reading.
    EXPECT_EQ(described(result.sites[0].samples),
              described({sampleOn(2024, 3, 4, 10, "10"), sampleOn(2024, 5, 6, 10, "<10"),
                         sampleOn(2024, 11, 12, 12, "12.5")}));
    EXPECT_EQ(result.sites[0].earliest, (SampleDate{2024, 3, 4}));
    EXPECT_EQ(result.sites[0].latest, (SampleDate{2024, 11, 12}));
}

// ---- Separators, marks and line ends ----

struct LayoutCase {
    // GoogleTest makes this the end of the test's name, so it must be unique within the suite and
    // hold letters, digits and underscores only. The same goes for the name fields of the other
    // case structs.
    const char* name;
    std::string text;
};

// Holds no state of its own; it ties the parameter type to the suite, so that each case is a test
// that passes or fails under its own name.
class TableLayouts : public ::testing::TestWithParam<LayoutCase> {};

// Every layout holds the same two samples of two sites.
TEST_P(TableLayouts, GiveTheSameSamples) {
    const TableReadResult result = readTable(GetParam().text);
    ASSERT_FALSE(result.error) << result.error->text;
    // The comma inside "North, end" is the trap: with commas as separators it must be kept by the
    // quotes, and with semicolons or tabs it must not split the field although nothing quotes it.
    ASSERT_EQ(siteNames(result), (std::vector<std::string>{"North, end", "South"}));
    EXPECT_EQ(described(result.sites[0].samples), described({sampleOn(2024, 1, 15, 12, "12.5")}));
    EXPECT_EQ(described(result.sites[1].samples), described({sampleOn(2024, 1, 16, 10, "<10")}));
}

// Some cases check more than their name says. Semicolon also ends without a line end,
// ByteOrderMark mixes 2024-01-15 and 16/01/2024 in one column, and BlankLinesAndRows has a row of
// separators only, which counts as blank. In FewerFieldsThanColumns the first row lacks just its
// Notes, a column that is not used, so the row is good; a row that is both short and bad is
// treated more strictly, as in MissingCountField of the BadLines suite.
INSTANTIATE_TEST_SUITE_P(
    Cases, TableLayouts,
    ::testing::Values(
        LayoutCase{"Comma",
                   "Site,Date,Count\n\"North, end\",2024-01-15,12.5\nSouth,2024-01-16,<10\n"},
        LayoutCase{"Semicolon",
                   "Site;Date;Count\nNorth, end;2024-01-15;12.5\nSouth;2024-01-16;<10"},
        LayoutCase{"Tab",
                   "Site\tDate\tCount\nNorth, end\t2024-01-15\t12.5\nSouth\t2024-01-16\t<10\n"},
        LayoutCase{"CrLf",
                   "Site,Date,Count\r\n\"North, end\",2024-01-15,12.5\r\nSouth,2024-01-16,<10\r\n"},
        LayoutCase{
            "ByteOrderMark",
            "\xEF\xBB\xBFSite,Date,Count\n\"North, end\",2024-01-15,12.5\nSouth,16/01/2024,<10\n"},
        LayoutCase{"BlankLinesAndRows",
                   "\n\nSite,Date,Count\n\n,,\n\"North, end\",2024-01-15,12.5\n \t "
                   "\nSouth,2024-01-16,<10\n"},
        LayoutCase{
            "BlanksAroundFields",
            "Site , Date , Count\n\"North, end\" ,2024-01-15 , 12.5\n South ,2024-01-16, <10 \n"},
        LayoutCase{"EveryFieldQuoted",
                   "\"Site\",\"Date\",\"Count\"\n\"North, end\",\"2024-01-15\",\"12.5\"\n"
                   "\"South\",\"2024-01-16\",\"<10\"\n"},
        // The semicolon is more frequent in the header, but only the comma makes sense of it.
        LayoutCase{"SeparatorThatMakesSense",
                   "Site,Date,Count (a;b;c;d)\n\"North, end\",2024-01-15,12.5\n"
                   "South,2024-01-16,<10\n"},
        LayoutCase{"FewerFieldsThanColumns",
                   "Date,Count,Site,Notes\n2024-01-15,12.5,\"North, end\"\n"
                   "2024-01-16,<10,South,x\n"}),
    [](const auto& test) { return std::string{test.param.name}; });

// ---- Counts ----

struct CountCase {
    const char* text;
    // When false, the members below are not looked at, so refused counts leave them at their
    // defaults.
    bool good;
    double count = 0;
    bool less = false;
    bool greater = false;
};

class TableCounts : public ::testing::TestWithParam<CountCase> {};

TEST_P(TableCounts, FollowTheDataFileRules) {
    const CountCase& c = GetParam();
    // The count is written in quotes so that "1,5" arrives as one field and is judged as a count,
    // instead of being split into two columns. A case whose text held a quote would need it
    // doubled here.
    const TableReadResult result =
        readTable("Date,Count\n2024-01-15,\"" + std::string{c.text} + "\"\n");
    if (!c.good) {
        // There is no site column, so a bad count has no site to fail alone, and the error is the
        // table's.
        ASSERT_TRUE(result.error);
        EXPECT_EQ(result.error->caption, "Import Failed - Invalid Entry");
        EXPECT_TRUE(result.sites.empty());
        return;
    }
    ASSERT_FALSE(result.error) << result.error->text;
    ASSERT_EQ(result.sites.at(0).samples.size(), 1U);
    const MacSample& sample = result.sites[0].samples[0];
    EXPECT_EQ(sample.count, c.count);
    // The text is kept exactly as written, mark, point and exponent included, although the count
    // is cut to whole digits: ">2419.6" is stored beside 2419.
    EXPECT_EQ(sample.countText, std::string_view{c.text});
    EXPECT_EQ(sample.lessThan, c.less);
    EXPECT_EQ(sample.greaterThan, c.greater);
}

// A count is cut to a whole number after its exponent is applied: "5e-1" is 0.5 and so 0, and
// "1.25E2" is 125. The largest good value is 2147483647; one more is refused, not wrapped round.
// Length is a limit of its own, for "123456.78901" is refused though its value would fit. An
// enormous exponent is accepted on a zero, as in "0e99999999", but not on a one.
INSTANTIATE_TEST_SUITE_P(
    Cases, TableCounts,
    ::testing::Values(
        CountCase{"0", true, 0}, CountCase{"23", true, 23}, CountCase{"007", true, 7},
        CountCase{"<10", true, 10, true}, CountCase{">2419.6", true, 2419, false, true},
        CountCase{"12.99", true, 12}, CountCase{"12.", true, 12}, CountCase{"1.2e3", true, 1200},
        CountCase{"1.25E2", true, 125}, CountCase{"5e-1", true, 0}, CountCase{"2E+1", true, 20},
        CountCase{"0e99999999", true, 0}, CountCase{"2147483647", true, 2147483647},
        CountCase{"2.1e9", true, 2100000000}, CountCase{"<1.5e1", true, 15, true},
        CountCase{"12345678901", false},  // 11 characters, beyond int
        CountCase{"2147483648", false}, CountCase{"3e9", false}, CountCase{"1e99999999", false},
        CountCase{"123456.78901", false},  // 12 characters
        CountCase{"", false}, CountCase{"<", false}, CountCase{"abc", false},
        CountCase{"-5", false}, CountCase{"+5", false}, CountCase{".5", false},
        CountCase{"1,5", false}, CountCase{"1 2", false}, CountCase{"1e", false},
        CountCase{"1e+", false}, CountCase{"<>5", false}, CountCase{"5<", false},
        CountCase{"0x1F", false}, CountCase{"ND", false}));

// Counts of digits with perhaps a decimal part (most counts are) are read by a shortcut: a
// count of up to nine such characters is good when it begins with a digit and has at most one
// point, and its value is its whole digits; with an exponent of 0 it is read by the rules for
// every number, to the same value.
TEST(SampleTable, PlainCountsAreTheirWholeDigits) {
    // The seed is fixed and the numbers are used through % alone, with no library distribution, so
    // each run on each platform draws the same counts and a failure can be repeated.
    std::mt19937 random{8};
    const std::string characters = "0123456789.";
    for (int round = 0; round < 3000; ++round) {
        std::string count;
        // The length, 1 to 9, is drawn once when the loop starts, and then one character is drawn
        // per step. Nine is the longest count the shortcut takes, so a longer text here would no
        // longer test it.
        for (auto length = 1 + random() % 9; length > 0; --length) {
            count += characters[random() % characters.size()];
        }
        // By this rule "12." is good, while ".5" and "1.2.3" are not.
        const bool good = count.front() != '.' && std::count(count.begin(), count.end(), '.') <= 1;
        // Nine characters with "e0" make eleven, which must still be accepted. A count of twelve
        // characters is refused for its length, so a longer suffix would make good counts fail.
        for (const std::string& written : {count, count + "e0"}) {
            const TableReadResult result = readTable("Date,Count\n2024-01-15," + written + "\n");
            ASSERT_EQ(!result.error, good) << written;
            if (good) {
                ASSERT_EQ(result.sites.at(0).samples.size(), 1U);
                // With no point, find gives npos and substr takes the whole count. Good counts
                // begin with a digit, so std::stod is not given an empty string, on which it would
                // throw. Nine digits are held exactly by a double, which lets the values be
                // compared with ==.
                EXPECT_EQ(result.sites[0].samples[0].count,
                          std::stod(count.substr(0, count.find('.'))))
                    << written;
            }
        }
    }
}

TEST(SampleTable, DepthDDoublesTheCountAndBlankCellsTakeTheDefaults) {
    const TableReadResult result = readTable(
        "Date,Count,Method,Depth\n2024-01-15,<10,b,D\n2024-01-16,7,,\n2024-01-17,7.5,B,s\n");
    ASSERT_FALSE(result.error) << result.error->text;
    // "<10" at depth D becomes 20, yet keeps its mark and its text "<10". The second row has blank
    // method and depth cells, and must equal a sample built without naming either, so the reader's
    // defaults and those of sampleOn have to stay the same.
    EXPECT_EQ(described(result.sites[0].samples),
              described({sampleOn(2024, 1, 15, 20, "<10", 'b', 'D'), sampleOn(2024, 1, 16, 7, "7"),
                         sampleOn(2024, 1, 17, 7, "7.5", 'B', 's')}));
}

// ---- Bad lines: their site's, or the table's ----

struct BadLineCase {
    const char* name;
    std::string text;
    TableOptions options;
    // Each part must be somewhere in the message; their order is not checked. The caption below is
    // compared whole.
    std::vector<std::string> inMessage;
    std::string caption;
    // The row's site cannot be told, or the table has no site column: the table stops. Else
    // only the row's site, "B", fails.
    bool wholeTable = false;
};

class BadLines : public ::testing::TestWithParam<BadLineCase> {};

TEST_P(BadLines, StopTheirSiteOrTheTableWithFileLineAndEntry) {
    const BadLineCase& c = GetParam();
    const TableReadResult result = readTable(c.text, c.options);
    // The header was understood, so this counts as a table even when a row stops it. Faults in the
    // header itself leave isTable false, as the HeaderFaults suite checks.
    EXPECT_TRUE(result.isTable);
    // Points at either the table's error or site B's, so the checks at the end serve both kinds.
    // It points into result, which must outlive it.
    const TableMessage* error = nullptr;
    if (c.wholeTable) {
        ASSERT_TRUE(result.error);
        EXPECT_TRUE(result.sites.empty());  // nothing half-read
        error = &*result.error;
    } else {
        ASSERT_FALSE(result.error) << result.error->text;
        for (const TableSite& site : result.sites) {
            if (site.name == "B") {
                ASSERT_TRUE(site.error);
                error = &*site.error;
            } else {
                EXPECT_FALSE(site.error) << site.name << ": " << site.error->text;
                EXPECT_FALSE(site.samples.empty()) << site.name;  // the good sites are read
            }
        }
        // Catches a reader that drops a site whose rows are all bad: the loop would then pass
        // without having met B, and the pointer would still be null.
        ASSERT_NE(error, nullptr) << "no site B";
        // The site stands on a line of its own in the message, between the line that names the
        // place and the one that names the column.
        EXPECT_NE(error->text.find("\nSite: B\n"), std::string::npos) << error->text;
        EXPECT_NE(error->text.find("this site aborted"), std::string::npos) << error->text;
    }
    EXPECT_EQ(error->caption, c.caption);
    for (const std::string& part : c.inMessage) {
        EXPECT_NE(error->text.find(part), std::string::npos)
            << "'" << part << "' not in: " << error->text;
    }
}

const std::string kGood = "Site,Date,Count,Method,Depth\nA,2024-01-15,5,A,S\n";
const char* const kEntry = "Import Failed - Invalid Entry";
const char* const kDate = "Import Failed - Invalid Date Entry";

INSTANTIATE_TEST_SUITE_P(
    Cases, BadLines,
    ::testing::Values(
        BadLineCase{
            "Count",
            kGood + "B,2024-01-16,abc,A,S\n",
            {},
            {"Invalid count on line 3 of samples.csv", "Column: Count", "Entry: 'abc'", "aborted"},
            kEntry},
        BadLineCase{
            "EmptyCount", kGood + "B,2024-01-16,,A,S\n", {}, {"line 3", "Entry: ''"}, kEntry},
        // A bad row with fields too few: its entries may be under the wrong columns.
        BadLineCase{"MissingCountField",
                    kGood + "B,2024-01-16\n",
                    {},
                    {"count on line 3", "fewer fields than the header", "table aborted"},
                    kEntry,
                    true},
        BadLineCase{"LongCount",
                    kGood + "B,2024-01-16,123456789012,A,S\n",
                    {},
                    {"count on line 3", "'123456789012'"},
                    kEntry},
        BadLineCase{"LineNumberAfterQuotedLineEnds",
                    "Site,Date,Count\n\"Two\nlines\",2024-01-15,5\nB,2024-01-16,x\n",
                    {},
                    {"count on line 4"},
                    kEntry},
        BadLineCase{"LineNumberWithBlankLines",
                    "\nSite,Date,Count\n\nB,2024-01-16,x\n",
                    {},
                    {"count on line 4"},
                    kEntry},
        BadLineCase{"Date",
                    kGood + "B,31/02/2024,5,A,S\n",
                    {},
                    {"Invalid date on line 3 of samples.csv", "Column: Date", "'31/02/2024'"},
                    kDate},
        BadLineCase{"NoLeapDay", kGood + "B,2023-02-29,5,A,S\n", {}, {"'2023-02-29'"}, kDate},
        BadLineCase{
            "Year", kGood + "B,1899-12-31,5,A,S\n", {}, {"line 3", "between 1900 and 2100"}, kDate},
        BadLineCase{"MonthFirstHint",
                    kGood + "B,01/15/2024,5,A,S\n",
                    {},
                    {"line 3", "month first, it is"},
                    kDate},
        BadLineCase{"DayFirstHint",
                    kGood + "B,15/01/2024,5,A,S\n",
                    {.monthFirst = true},
                    {"line 3", "day first, it is"},
                    kDate},
        BadLineCase{"EmptyDate", kGood + "B,,5,A,S\n", {}, {"date on line 3"}, kDate},
        BadLineCase{"Method",
                    kGood + "B,2024-01-16,5,C,S\n",
                    {},
                    {"method on line 3", "'C'", "A,B"},
                    kEntry},
        BadLineCase{"Depth",
                    kGood + "B,2024-01-16,5,A,0.3\n",
                    {},
                    {"depth on line 3", "'0.3'", "S,D"},
                    kEntry},
        BadLineCase{
            "EmptySite", kGood + ",2024-01-16,5,A,S\n", {}, {"site on line 3"}, kEntry, true},
        // A row too short to reach the site column: its site cannot be told.
        BadLineCase{"NoSiteField",
                    "Date,Count,Site\n2024-01-15,5,A\n2024-01-16,abc\n",
                    {},
                    {"site on line 3"},
                    kEntry,
                    true},
        BadLineCase{"QuoteNeverClosed",
                    kGood + "\"B,2024-01-16,5,A,S\nC,2024-01-17,5,A,S\n",
                    {},
                    {"line 3", "never closed"},
                    kEntry,
                    true},
        BadLineCase{"NoSiteColumn",
                    "Date,Count\n2024-01-15,5\n2024-01-16,abc\n",
                    {},
                    {"Invalid count on line 3 of samples.csv", "Entry: 'abc'", "table aborted"},
                    kEntry,
                    true}),
    [](const auto& test) { return std::string{test.param.name}; });

// A result that cannot be read fails its own site: the other sites are read, the site's
// first bad row in the file is the one named, and a site seen only in bad rows is there too,
// in the order of its first row.
TEST(SampleTable, ABadRowFailsItsSiteAloneAndItsFirstBadRowIsNamed) {
    const TableReadResult result = readTable(
        "Site,Date,Count\n"
        "North,2024-01-15,5\n"
        "South,2024-01-15,abc\n"
        "East,2024-01-16,12..5\n"
        "South,2024-01-17,7\n"
        "South,2024-01-18,x\n"
        "North,2024-01-19,6\n");
    ASSERT_FALSE(result.error) << result.error->text;
    ASSERT_EQ(result.sites.size(), 3U);
    // These refer into result.sites, in the order of each site's first row, good or bad; the size
    // is asserted first so that all three exist.
    const TableSite& north = result.sites[0];
    const TableSite& south = result.sites[1];
    const TableSite& east = result.sites[2];
    EXPECT_EQ(north.name, "North");
    EXPECT_FALSE(north.error);
    EXPECT_EQ(described(north.samples),
              described({sampleOn(2024, 1, 15, 5, "5"), sampleOn(2024, 1, 19, 6, "6")}));
    EXPECT_EQ(south.name, "South");
    ASSERT_TRUE(south.error);
    EXPECT_EQ(south.error->text,
              "Invalid count on line 3 of samples.csv\nSite: South\nColumn: Count\nEntry: "
              "'abc'\nImporting of this site aborted; the table's other sites are read.");
    EXPECT_EQ(south.error->caption, "Import Failed - Invalid Entry");
    EXPECT_EQ(east.name, "East");
    ASSERT_TRUE(east.error);
    EXPECT_NE(east.error->text.find("on line 4 of samples.csv\nSite: East\n"), std::string::npos)
        << east.error->text;
    EXPECT_NE(east.error->text.find("Entry: '12..5'"), std::string::npos) << east.error->text;
    EXPECT_TRUE(east.samples.empty());
}

// A table of bad rows only still lists its sites, each with its error.
TEST(SampleTable, ATableOfBadRowsOnlyListsItsSitesWithTheirErrors) {
    const TableReadResult result =
        readTable("Site,Date,Count\nNorth,2024-01-15,abc\nSouth,2024-02-30,5\n");
    // The table itself has no error although no sample could be read, because the sites carry
    // theirs. A table with no rows at all is different: it gets an error of its own, as
    // AHeaderWithoutRowsHasNoSamples shows.
    ASSERT_FALSE(result.error) << result.error->text;
    ASSERT_EQ(result.sites.size(), 2U);
    ASSERT_TRUE(result.sites[0].error);
    ASSERT_TRUE(result.sites[1].error);
    EXPECT_NE(result.sites[1].error->text.find("Invalid date on line 3"), std::string::npos);
    EXPECT_EQ(result.sites[1].error->caption, "Import Failed - Invalid Date Entry");
}

TEST(SampleTable, ALongEntryIsCutInTheMessage) {
    const TableReadResult result =
        readTable("Date,Count\n2024-01-15,x" + std::string(500, 'y') + "\n");
    ASSERT_TRUE(result.error);
    // The limit is on the whole message, and the entry alone has 501 characters, so this can hold
    // only if the entry is cut.
    EXPECT_LT(result.error->text.size(), 250U);
}

TEST(SampleTable, EntryBytesInTheMessageAreText) {
    // The hex escape ends at g because g is no hex digit. A letter from a to f there would be
    // taken into the escape and change the byte. The message carries the byte as the two bytes of
    // its UTF-8 form.
    const TableReadResult result = readTable("Date,Count\n2024-01-15,\xB5g\n");
    ASSERT_TRUE(result.error);
    EXPECT_NE(result.error->text.find("'\xC2\xB5g'"), std::string::npos);  // Windows-1252 µ
}

// Line ends and controls in an entry or a site are escapes in the message: data never starts
// a line of a message of its own.
TEST(SampleTable, QuotedLineEndsAndControlsInAMessageAreEscapes) {
    // Left as it is, the line end in the entry would put "fake.csv: fine" at the start of a line
    // of the message. The expected text has a backslash, an x and two hex digits in its place.
    const TableReadResult table = readTable("Date,Count\n2024-01-15,\"5\nfake.csv: fine\x1b\"\n");
    ASSERT_TRUE(table.error);
    EXPECT_NE(table.error->text.find("'5\\x0afake.csv: fine\\x1b'"), std::string::npos)
        << table.error->text;
    const TableReadResult site =
        readTable("Site,Date,Count\n\"B\r\nforged\",2024-01-15,x\nA,2024-01-15,5\n");
    ASSERT_FALSE(site.error) << site.error->text;
    ASSERT_EQ(site.sites.size(), 2U);
    ASSERT_TRUE(site.sites[0].error);
    // The line ends around the "Site:" line are real ones, written by the message; the two that
    // came with the name are shown as escapes. The same message thus keeps its layout whatever the
    // name holds.
    EXPECT_NE(site.sites[0].error->text.find("\nSite: B\\x0d\\x0aforged\n"), std::string::npos)
        << site.sites[0].error->text;
}

// A row may be as long as a line at most, its quoted line ends included: a longer one stops the
// table with its line, however the table is cut up, whether its quote is closed or not.
TEST(SampleTable, ARowLongerThanALineMayBeIsRefusedWithItsLine) {
    const std::string entry(kLongestRow, 'x');
    const std::string head = "Site,Date,Count\nA,2024-01-15,5\n";
    // The three texts are an entry closed on its own line, one closed after a line end in its
    // middle, and one whose quote stays open to the end. The entry alone is as long as a row may
    // be, so the quotes and the other fields take each row past the limit.
    for (const std::string& text : {head + "\"" + entry + "\",2024-01-16,5\nA,2024-01-17,5\n",
                                    head + "\"" + entry.substr(0, kLongestRow / 2) + "\n" +
                                        entry.substr(kLongestRow / 2) + "\",2024-01-16,5\n",
                                    head + "A,2024-01-16,\"5\n" + entry + "\n"}) {
        // Runs of 1 MiB are much shorter than the row, so its length has to be counted across
        // runs; the other size holds the whole text in one run.
        for (const std::size_t runBytes : {std::size_t{1} << 20, text.size() + 1}) {
            const TableReadResult result = readSampleTable({text, "t.csv", "T"}, {}, {runBytes, 3});
            ASSERT_TRUE(result.error);
            // Being found at 0 means the message begins with these words. The failure output is
            // cut to 300 characters because the message could otherwise bring a very long entry
            // with it.
            EXPECT_EQ(result.error->text.find("The row that begins on line 3 of t.csv is longer "
                                              "than 16 MiB"),
                      0U)
                << result.error->text.substr(0, 300);
            EXPECT_TRUE(result.sites.empty());
        }
    }
    // Just within the limit, the entry is the site's name.
    const std::string within = head + "\"" + entry.substr(0, kLongestRow / 2) + "\n" +
                               entry.substr(0, kLongestRow / 2 - 40) + "\",2024-01-16,5\n";
    // The row has two halves less 40 characters, a line end, two quotes and 13 characters for the
    // date and count fields, so it is 24 short of the limit. At 4096 bytes a run it spans
    // thousands of runs and must still come out as one row. With A that makes two sites.
    const TableReadResult read = readSampleTable({within, "t.csv", "T"}, {}, {4096, 3});
    ASSERT_FALSE(read.error) << read.error->text;
    EXPECT_EQ(read.sites.size(), 2U);
}

// A header whose quote is never closed, past as much as a row may be, is refused in the same
// words however much of it is read at a time.
TEST(SampleTable, AnEndlessHeaderIsRefusedAfterAsMuchAsARowMayBe) {
    const std::string text = "\n \r\nSite,\"Date,Count\n" + std::string(kLongestRow, 'x') + "\n";
    // The first size stops well short of the end of the header, the second takes in everything at
    // once.
    for (const std::size_t runBytes : {std::size_t{1} << 20, text.size() + 1}) {
        const TableReadResult result = readSampleTable({text, "t.csv", "T"}, {}, {runBytes, 2});
        ASSERT_TRUE(result.error);
        // Here the header itself is at fault, so the text is not taken for a table, whereas a
        // quote left open in a later row leaves isTable true. The faultyHeader flag marks this
        // kind of failure.
        EXPECT_FALSE(result.isTable);
        EXPECT_TRUE(result.faultyHeader);
        EXPECT_EQ(result.error->text.find("No header found in t.csv"), 0U) << result.error->text;
    }
}

// Line numbers go past two thousand million, as a data file's do: the lines before the header,
// those in quoted entries and those of the runs before a row all count.
TEST(SampleTable, LineNumbersAreCountedInSixtyFourBits) {
    // The fourth member of the input is the number of its first line. This one is above
    // 2147483647, the largest value of a signed 32-bit integer, so a line counter of that type
    // would not hold it.
    constexpr std::int64_t kFirst = std::int64_t{3'000'000'000};
    const std::string text =
        "\n\nSite,Date,Count\n\"A\nA\",2024-01-15,5\n\nB,2024-01-16,x\nC,2024-01-17\n";
    for (const std::size_t runBytes : {std::size_t{1}, std::size_t{7}, text.size() + 1}) {
        const TableReadResult result =
            readSampleTable({text, "t.csv", "T", kFirst}, {}, {runBytes, 2});
        ASSERT_TRUE(result.error) << runBytes;
        EXPECT_NE(result.error->text.find("on line 3000000007 of t.csv"), std::string::npos)
            << result.error->text;
        const TableReadResult siteOnly = readSampleTable(
            {text.substr(0, text.rfind('C')), "t.csv", "T", kFirst}, {}, {runBytes, 2});
        ASSERT_FALSE(siteOnly.error) << siteOnly.error->text;
        ASSERT_EQ(siteOnly.sites.size(), 2U);
        ASSERT_TRUE(siteOnly.sites[1].error);
        EXPECT_NE(siteOnly.sites[1].error->text.find("on line 3000000006 of t.csv"),
                  std::string::npos)
            << siteOnly.sites[1].error->text;
    }
}

// Two columns of one name that an optional role would take are never told apart by a guess:
// ignoring both "Depth" columns read every depth sample as a surface one, at half its count.
TEST(SampleTable, ColumnsOfOneNameForAnOptionalRoleStopTheTable) {
    const struct {
        const char* header;
        const char* row;
        // Columns are counted from 1 in the message. Names that differ only in case are one name
        // here: "Method" and "method" clash, and the message uses the spelling of the first.
        const char* said;
    } cases[] = {
        {"Site,Sample Date,E. coli,Depth,Depth", "A,2024-01-15,5,D,D",
         "\"Depth\" (columns 4, 5): which holds the depth"},
        {"Site,Method,Sample Date,E. coli,method", "A,B,2024-01-15,5,B",
         "\"Method\" (columns 2, 5): which holds the method"},
        {"Site,Sample Date,Parameter,Result,Parameter", "A,2024-01-15,E. coli,5,E. coli",
         "\"Parameter\" (columns 3, 5): which holds the parameter"},
        {"Site,City,Sample Date,E. coli,City", "A,X,2024-01-15,5,X",
         "\"City\" (columns 2, 5): which holds the place"},
    };
    for (const auto& c : cases) {
        const TableReadResult result = readTable(std::string{c.header} + "\n" + c.row + "\n");
        ASSERT_TRUE(result.error) << c.header;
        // The columns for date and count were found, so this is a table, but one that cannot be
        // read without choosing between two columns.
        EXPECT_TRUE(result.isTable);
        EXPECT_EQ(result.error->caption, "Import Failed - Columns Not Clear");
        EXPECT_NE(result.error->text.find(c.said), std::string::npos) << result.error->text;
        EXPECT_TRUE(result.sites.empty());
    }
}

// ---- Headers that name no date or count column ----

struct HeaderFaultCase {
    const char* name;
    std::string text;
    std::vector<std::string> inMessage;
};

class HeaderFaults : public ::testing::TestWithParam<HeaderFaultCase> {};

TEST_P(HeaderFaults, NameTheColumnsSeen) {
    const HeaderFaultCase& c = GetParam();
    // Without a date or count column the text is not taken for a table. The message lists the
    // columns seen, so that the user can tell what the header line was read as.
    const TableReadResult result = readTable(c.text);
    EXPECT_FALSE(result.isTable);
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->caption, "Data input failure");
    for (const std::string& part : c.inMessage) {
        EXPECT_NE(result.error->text.find(part), std::string::npos)
            << "'" << part << "' not in: " << result.error->text;
    }
}

// DataFileLayout is the start of a MAC data file, whose first line is a site name with empty
// fields; these are listed as empty names. OnlyBlankLines holds a byte-order mark and blank lines,
// which must give the same message as no text at all. HeaderQuoteNeverClosed asks only that the
// file be named.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeaderFaults,
    ::testing::Values(
        HeaderFaultCase{"NoDate",
                        "Site,Count\nA,5\n",
                        {"No date column found in samples.csv", "Columns: \"Site\", \"Count\""}},
        HeaderFaultCase{
            "NoCount",
            "Site;Sample date;Level (mg)\nA;2024-01-15;5\n",
            {"No count column found in samples.csv", "\"Sample date\"", "\"Level (mg)\""}},
        HeaderFaultCase{"Neither", "a\tb\n", {"No date or count column", "\"a\", \"b\""}},
        HeaderFaultCase{"DataFileLayout",
                        "Sunny Beach,,,,,\n2003,1,15,23,A,S\n",
                        {"No date or count column", "\"Sunny Beach\", \"\""}},
        HeaderFaultCase{"Empty", "", {"No MAC data found in file samples.csv"}},
        HeaderFaultCase{"OnlyBlankLines", "\xEF\xBB\xBF\r\n \r\n", {"No MAC data found"}},
        HeaderFaultCase{"HeaderQuoteNeverClosed", "Date,\"Count\n2024-01-15,5\n", {"samples.csv"}}),
    [](const auto& test) { return std::string{test.param.name}; });

TEST(SampleTable, AHeaderWithoutRowsHasNoSamples) {
    const TableReadResult result = readTable("Date,Count\r\n\r\n");
    // The header names the columns it needs, so this is a table even though it ends in an error.
    EXPECT_TRUE(result.isTable);
    ASSERT_TRUE(result.error);
    EXPECT_NE(result.error->text.find("No samples found in samples.csv"), std::string::npos);
}

// ---- Many sites ----

TEST(SampleTable, EachSiteIsItsOwnDataSetInTheOrderItFirstAppears) {
    const TableReadResult result = readTable(
        "Date,Site,Count\n2024-01-01,C,1\n2024-01-01,A,2\n2024-01-02,C,3\n2024-01-01,B,4\n"
        "2024-01-03,A,5\n2024-01-03,a,6\n2024-01-04,C,7\n");
    ASSERT_FALSE(result.error) << result.error->text;
    // Site names are compared with their case, so A and a are two sites. The rows of C, A and B
    // are mixed, and each sample must still go to its own site.
    EXPECT_EQ(siteNames(result), (std::vector<std::string>{"C", "A", "B", "a"}));
    std::vector<std::vector<double>> counts;
    for (const TableSite& site : result.sites) {
        counts.emplace_back();
        for (const MacSample& sample : site.samples) {
            counts.back().push_back(sample.count);
        }
    }
    EXPECT_EQ(counts, (std::vector<std::vector<double>>{{1, 3, 7}, {2, 5}, {4}, {6}}));
}

TEST(SampleTable, SiteNamesAreTheBytesAsRead) {
    // The byte 0xF8 is no valid UTF-8 on its own, and the name must keep it. This differs from
    // messages, where such bytes are turned into text.
    const TableReadResult result = readTable("Site,Date,Count\nK\xF8ge Strand,2024-01-01,1\n");
    ASSERT_FALSE(result.error) << result.error->text;
    EXPECT_EQ(result.sites.at(0).name, "K\xF8ge Strand");
}

TEST(SampleTable, EarliestAndLatestDatesPerSite) {
    const TableReadResult result = readTable(
        "Date,Site,Count\n2024-03-01,A,1\n2023-12-31,B,1\n2022-07-04,A,1\n2024-03-02,A,1\n");
    ASSERT_FALSE(result.error) << result.error->text;
    // A's earliest date is in the middle of its rows, so neither the first nor the last row gives
    // it. B has one sample, and its date is both the earliest and the latest.
    EXPECT_EQ(result.sites[0].earliest, (SampleDate{2022, 7, 4}));
    EXPECT_EQ(result.sites[0].latest, (SampleDate{2024, 3, 2}));
    EXPECT_EQ(result.sites[1].earliest, (SampleDate{2023, 12, 31}));
    EXPECT_EQ(result.sites[1].latest, (SampleDate{2023, 12, 31}));
}

TEST(SampleTable, DayMonthOrderIsAmbiguousWhereEveryDayFirstDateReadsEitherWay) {
    const TableReadResult result = readTable(
        "Date,Site,Count\n"
        "01/02/2024,Either,1\n12.11.2024,Either,1\n2024-12-31,Either,1\n"  // ISO takes no side
        "01/02/2024,Decided,1\n13/02/2024,Decided,1\n"
        "2024-12-31,IsoOnly,1\n");
    ASSERT_FALSE(result.error) << result.error->text;
    // 01/02 and 12.11 can each be read both ways, so the site stays ambiguous. In Decided, the 13
    // cannot be a month, which settles that site's 01/02 too.
    EXPECT_TRUE(result.sites[0].dayMonthAmbiguous);
    EXPECT_FALSE(result.sites[1].dayMonthAmbiguous);
    EXPECT_FALSE(result.sites[2].dayMonthAmbiguous);
    EXPECT_FALSE(result.dayMonthAmbiguous);  // Decided's 13/02 says day first for the table

    // No site has a date that settles the order here, and the year-first date does not count as
    // one, so the whole table is ambiguous.
    const TableReadResult either =
        readTable("Date,Site,Count\n01/02/2024,A,1\n2024-12-31,B,1\n05/06/2024,B,1\n");
    EXPECT_TRUE(either.dayMonthAmbiguous);

    const TableReadResult monthFirst =
        readTable("Date,Count\n01/02/2024,1\n12/31/2024,1\n", {.monthFirst = true});  // 31 decides
    ASSERT_FALSE(monthFirst.error) << monthFirst.error->text;
    EXPECT_FALSE(monthFirst.sites[0].dayMonthAmbiguous);
    EXPECT_FALSE(monthFirst.dayMonthAmbiguous);
}

// ---- The same samples as a data file and as a table ----

std::vector<MacSample> readAsDataFile(const std::string& text) {
    // Steps over the name line, then reads the first data line, because readDataChunks is given a
    // line already read along with the reader that supplies the rest. The two reads must stay in
    // this order, or the name would be taken for a sample.
    LineReader reader{text};
    std::string_view line;
    reader.readLine(line);  // the site name line
    // EXPECT is used because ASSERT returns without a value and so does not compile in a function
    // that returns one.
    EXPECT_TRUE(reader.readLine(line));
    std::vector<MacSample> samples;
    const DataLinesRead read =
        readDataChunks(reader, line, macEnvironment(Environment::Freshwater), samples, {});
    EXPECT_FALSE(read.error) << read.error->text;
    return samples;
}

TEST(SampleTable, GivesTheSamplesTheDataFileGives) {
    // A fixed seed used through % alone repeats the same tables on each run and platform.
    std::mt19937 random{15};
    const char* const counts[] = {"0",     "7",     "<10",        ">2419", ">2419.6", "12.5",
                                  "99999", "00031", "2147483647", "<1",    "41.0"};
    const char* const sites[] = {"North, end", "South", "The \"Point\"", "West"};
    for (int round = 0; round < 20; ++round) {
        std::vector<std::string> dataFiles(std::size(sites));
        std::vector<bool> seen(std::size(sites), false);
        std::vector<std::string> order;
        for (std::size_t i = 0; i < std::size(sites); ++i) {
            // The name line of each data file, which readAsDataFile steps over. The name is
            // written here without quotes, even for the site with a comma.
            dataFiles[i] = std::string{sites[i]} + ",,,,,\r\n";
        }
        std::string table = "Sample date,Location,E. coli (MPN/100 mL),Depth,Method\r\n";
        const int rows = static_cast<int>(random() % 200) + 1;
        for (int r = 0; r < rows; ++r) {
            const std::size_t site = random() % std::size(sites);
            // Sites are noted at their first row, which is the order in which the table reader
            // must list them. In a short table some sites may not occur at all.
            if (!seen[site]) {
                seen[site] = true;
                order.emplace_back(sites[site]);
            }
            // Years run from 1990 to 2029, inside the accepted range of 1900 to 2100, and days
            // stop at 28, so each date exists in any month and no row can be refused for its date.
            const int year = 1990 + static_cast<int>(random() % 40);
            const int month = 1 + static_cast<int>(random() % 12);
            const int day = 1 + static_cast<int>(random() % 28);
            const std::string count = counts[random() % std::size(counts)];
            // Picks one of the four letters, either case. The index must stay below 4, where the
            // string's terminating zero is.
            const char method = "AaBb"[random() % 4];
            const char depth = "SsDd"[random() % 4];
            dataFiles[site] += std::to_string(year) + "," + std::to_string(month) + "," +
                               std::to_string(day) + "," + count + "," + method + "," + depth +
                               "\r\n";
            // A quote inside a quoted field is written twice, so The "Point" becomes "The
            // ""Point""". The quotes also keep the comma of "North, end" from splitting the field.
            std::string quoted = "\"";
            for (const char c : std::string{sites[site]}) {
                quoted += c == '"' ? std::string{"\"\""} : std::string{c};
            }
            quoted += '"';
            char date[16];
            // About half the dates are written year first and the others day first without leading
            // zeros, mixed within one column. Day first is the reader's default, so month and day
            // must be written in this order.
            if (random() % 2 == 0) {
                std::snprintf(date, sizeof date, "%04d-%02d-%02d", year, month, day);
            } else {
                std::snprintf(date, sizeof date, "%d/%d/%04d", day, month, year);
            }
            // Depth comes before method here, but after it in the data file, so the samples agree
            // only if the columns are found by their names.
            table += std::string{date} + "," + quoted + "," + count + "," + depth + "," + method +
                     "\r\n";
        }
        const TableReadResult result = readTable(table);
        ASSERT_FALSE(result.error) << result.error->text;
        // This has to be an ASSERT: the search below has no bound and ends only because each name
        // that was read is known to be one of sites.
        ASSERT_EQ(siteNames(result), order);
        // Goes through the sites that were read, not through sites: a site without rows has a data
        // file of just its name line, on which readAsDataFile would report a failure.
        for (const TableSite& read : result.sites) {
            std::size_t i = 0;
            while (sites[i] != read.name) {
                ++i;
            }
            EXPECT_EQ(described(read.samples), described(readAsDataFile(dataFiles[i])))
                << read.name;
        }
    }
}

}  // namespace
}  // namespace kelpwise
