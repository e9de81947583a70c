/*
 * Feeds MAC data files to the import and checks its result, the messages it shows and what it
 * leaves in the site's record. The fixture writes a file, names it in the record and calls
 * importMacData; importThrough instead puts a reader over text in memory, so that read errors,
 * short line limits and small blocks can be chosen. Many tests import a good set, clear the
 * messages and then import a faulty one, to see which samples, name and results survive. Messages
 * pile up in the fixture's recorder until a test clears them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "assessment/assessment_app.h"
#include "common/recording_messages.h"
#include "common/text_file.h"
#include "mac/mac_calculation.h"
#include "mac/mac_import.h"
#include "sample_builders.h"
#include "temp_folder.h"

namespace kelpwise {
namespace {

using testing::sampleOn;

// The import passes over this line and leaves it out of the dataline count: the first sample after
// it is on dataline 1.
const std::string kHeading = "year,month,day,count,method,depth\n";

// Twenty samples of one season: enough for a grade.
std::string gradeableData(int year = 2003, int count = 10) {
    // All twenty fall in January of one year, hence in one season. A count of 10 grades A and 700
    // grades D in the tests below. The text ends with a line end, so further lines can be appended
    // directly.
    std::string lines;
    for (int day = 1; day <= 20; ++day) {
        lines += std::to_string(year) + ",1," + std::to_string(day) + "," + std::to_string(count) +
                 ",A,S\n";
    }
    return lines;
}

class MacImport : public testing::TempFolderTest {
protected:
    RecordingMessages messages;
    AssessmentApp app;
    // References into app, so app must stay declared above them: members are initialised in order
    // of declaration.
    SiteAssessment& fresh = app.freshwaterAssessment;
    SiteAssessment& marine = app.marineAssessment;

    // Returns the import's own result: 1 when the file was read to its end, even if the samples
    // were then too few to grade, and 0 when the import stopped or found no data. The content gets
    // CRLF line ends; a test that needs exact bytes calls writeFile itself.
    int import(SiteAssessment& site, const std::string& name, const std::string& content) {
        writeFile(name, crlf(content));
        site.mac.dataFileName = name;
        return site.importMacData(MacSource::DataFile, messages);
    }
};

struct LineCase {
    std::string badLine;
    std::string text;
    std::string caption;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in LineCase's namespace;
// without it a failing case would be printed as raw bytes.
void PrintTo(const LineCase& c, std::ostream* out) {
    *out << c.badLine;
}

class DataLineErrors : public MacImport, public ::testing::WithParamInterface<LineCase> {};

TEST_P(DataLineErrors, NameTheDatalineAndTheFault) {
    const LineCase& c = GetParam();
    // Data line 1, an empty line (it counts), then the bad line: dataline 3.
    EXPECT_EQ(import(fresh, "site.csv",
                     "North Beach,,,\n" + kHeading + "2003,1,14,5,A,S\n\n" + c.badLine +
                         "\n2003,1,16,5,A,S\n"),
              0);
    // Comparing the whole list proves that reading stopped at the bad line: had it gone on to the
    // end, a message about too few samples would have followed.
    EXPECT_EQ(messages.entries, (std::vector<RecordedMessage>{{c.text, c.caption}}));
}

// kAborted starts a new line. The messages for a bad count have the same sentence on the line of
// the fault itself, so their cases spell it out.
const std::string kEntry = "Import Failed - Invalid Entry";
const std::string kDate = "Import Failed - Invalid Date Entry";
const std::string kAborted = "\nImporting of datafile aborted.";

// The date cases rest on the calendar: 2003 is no leap year, nor is 1900, which is divisible by
// 100 but not by 400, so neither has a 29 February. A year out of range gets its own text even
// when the day exists. A blank on either side of the count faults the whole entry, whereas letters
// or too large a number fault the count and quote just that field.
INSTANTIATE_TEST_SUITE_P(
    EveryCheck, DataLineErrors,
    ::testing::Values(
        LineCase{"2003,1,15,23,A",
                 "Invalid entry on dataline 3\nDataline: 2003,1,15,23,A" + kAborted, kEntry},
        LineCase{"2003,1,15,23 ,A,S",
                 "Invalid entry on dataline 3\nDataline: 2003,1,15,23 ,A,S" + kAborted, kEntry},
        LineCase{"2003,1,15, 23,A,S",
                 "Invalid entry on dataline 3\nDataline: 2003,1,15, 23,A,S" + kAborted, kEntry},
        LineCase{"2003,2,29,5,A,S",
                 "Invalid Date Entered on dataline 3\nYear: 2003  Month: 2  Day: 29" + kAborted,
                 kDate},
        LineCase{"1900,2,29,5,A,S",
                 "Invalid Date Entered on dataline 3\nYear: 1900  Month: 2  Day: 29" + kAborted,
                 kDate},
        LineCase{"2101,1,1,5,A,S",
                 "Invalid Year Entered on dataline 3\nYear: 2101  Month: 1  Day: 1\nYear entries "
                 "must be between 1900 and 2100" +
                     kAborted,
                 kDate},
        LineCase{"2003,1,15,abc,A,S",
                 "Invalid Escherichia Coli value entered on dataline 3\n'abc' - Entry Invalid! "
                 "Importing of datafile aborted.",
                 kEntry},
        LineCase{"2003,1,15,123456789012,A,S",
                 "Invalid Escherichia Coli value entered on dataline 3\n'123456789012' - Entry "
                 "Invalid! Importing of datafile aborted.",
                 kEntry},
        LineCase{"2003,1,15,99999999999,A,S",
                 "Invalid Escherichia Coli value entered on dataline 3\n'99999999999' - Entry "
                 "Invalid! Importing of datafile aborted.",
                 kEntry},
        // The blank is read as the method; then a comma must follow it.
        LineCase{"2003,1,15,23, A,S",
                 "Invalid entry on dataline 3\nDataline: 2003,1,15,23, A,S" + kAborted, kEntry},
        LineCase{"2003,1,15,23, ,S",
                 "Invalid Method entry on dataline 3\n(Valid entries: A,B)\nDataline: "
                 "2003,1,15,23, ,S" +
                     kAborted,
                 kEntry},
        LineCase{"2003,1,15,23,C,S",
                 "Invalid Method entry on dataline 3\n(Valid entries: A,B)\nDataline: "
                 "2003,1,15,23,C,S" +
                     kAborted,
                 kEntry},
        LineCase{"2003,1,15,23,A,X",
                 "Invalid Depth entry on dataline 3\n(Valid entries: S,D)\nDataline: "
                 "2003,1,15,23,A,X" +
                     kAborted,
                 kEntry}));

TEST_F(MacImport, ALongBadLineIsQuotedCutShort) {
    const std::string head = "2003,1,15,23,C,S";
    const std::string ellipsis = "\xE2\x80\xA6";
    const std::string accents = "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9";  // four characters, eight bytes
    const std::string digits(300, '7');
    // The head has 16 characters, so 84 more make exactly 100 and are quoted whole, while 85 more
    // are cut. The third case keeps 16 + 80 + 4 = 100 characters but 104 bytes, so characters are
    // counted and none is split. In the last, 12 characters and 88 commas make the 100.
    const std::pair<std::string, std::string> cases[] = {
        // The line or the field as quoted: at most 100 characters, then an ellipsis.
        {head + std::string(84, 'x'), "Dataline: " + head + std::string(84, 'x') + "\n"},
        {head + std::string(85, 'x'), "Dataline: " + head + std::string(84, 'x') + ellipsis + "\n"},
        {head + std::string(80, 'x') + accents + std::string(1000000, 'y'),
         "Dataline: " + head + std::string(80, 'x') + accents + ellipsis + "\n"},
        {"2003,1,15," + digits + ",A,S", "'" + digits.substr(0, 100) + ellipsis + "'"},
        {"2003,1,15,23" + std::string(500, ','),
         "Dataline: 2003,1,15,23" + std::string(88, ',') + ellipsis + "\n"},
    };
    for (const auto& [line, quoted] : cases) {
        messages.entries.clear();
        EXPECT_EQ(import(fresh, "s.csv", "Site\n2003,1,14,5,A,S\n" + line + "\n"), 0);
        ASSERT_EQ(messages.entries.size(), 1U);
        EXPECT_NE(messages.entries[0].text.find(quoted), std::string::npos)
            << messages.entries[0].text.substr(0, 300);
        EXPECT_LT(messages.entries[0].text.size(), 250U);
    }
}

TEST_F(MacImport, MarineCountsNameEnterococci) {
    EXPECT_EQ(import(marine, "m.csv", "Bay\n2003,1,15,x5,A,S\n"), 0);
    EXPECT_EQ(
        messages.entries,
        (std::vector<RecordedMessage>{{"Invalid Enterococci value entered on dataline 1\n'x5' "
                                       "- Entry Invalid! Importing of datafile aborted.",
                                       kEntry}}));
}

// 31 December 1899 is a real date, so the line counts as a data line and fails on its year. A date
// that does not exist would be passed over at this point, as in the next test but one.
TEST_F(MacImport, AYearOutsideTheRangeStopsAtDataLineOne) {
    EXPECT_EQ(import(fresh, "old.csv", "Site\n1899,12,31,5,A,S\n"), 0);
    ASSERT_EQ(messages.entries.size(), 1U);
    // The 35 characters take in the line break, so dataline 10 or 12 could not pass for 1.
    EXPECT_EQ(messages.entries[0].text.substr(0, 35), "Invalid Year Entered on dataline 1\n");
}

TEST_F(MacImport, AMissingFileIsAnOpenFailureAndIsNotCreated) {
    fresh.mac.dataFileName = "missing.csv";
    EXPECT_EQ(fresh.importMacData(MacSource::DataFile, messages), 0);
    EXPECT_EQ(
        messages.entries,
        (std::vector<RecordedMessage>{
            {"Error opening MAC data file missing.csv: No such file or directory", "Error"}}));
    EXPECT_FALSE(std::filesystem::exists("missing.csv"));
    EXPECT_EQ(fresh.mac.siteName, "No site location provided");
}

TEST_F(MacImport, NoDataLineKeepsTheDataSetAndTheNameBefore) {
    ASSERT_EQ(import(fresh, "good.csv", "Clear Lake\n" + gradeableData()), 1);
    messages.entries.clear();
    // Until a first data line is found, lines that do not start with a valid date are skipped, so
    // the impossible 29 February is no error here but leaves the file without data.
    EXPECT_EQ(import(fresh, "empty.csv", "Other Lake,,\n" + kHeading + "2003,2,29,5,A,S\n"), 0);
    EXPECT_EQ(messages.entries,
              (std::vector<RecordedMessage>{
                  {"No MAC data found in file empty.csv", "Data input failure"}}));
    EXPECT_EQ(fresh.mac.siteName, "Clear Lake");
    EXPECT_EQ(fresh.mac.samples.size(), 20U);
    // The grade survives too, because no data line was met and the old set was not replaced.
    EXPECT_EQ(fresh.mac.grade, MacGrade::A);
}

TEST_F(MacImport, TheSiteNameIsTheFirstLineUpToItsFirstComma) {
    // The byte-order mark is split from the name after it because a hex escape takes in every hex
    // digit that follows: written together, the B of Bom would become part of the last escape.
    const std::pair<std::string, std::string> cases[] = {
        {"North Beach,,,", "North Beach"},
        {",North Beach", "No site location provided"},
        {"", "No site location provided"},
        {"  Lagoon  ", "  Lagoon  "},
        {"2003,1,15,23,A,S", "2003"},  // a data line as line 1 is only the site line
        {"\xEF\xBB\xBF"
         "Bom Beach,",
         "Bom Beach"},  // a byte-order mark is no part of the name
        {"\xEF\xBB\xBF,Bom Beach", "No site location provided"},
        {"Bom \xEF\xBB\xBF"
         " Beach",
         "Bom \xEF\xBB\xBF"
         " Beach"},  // only at the start of the file
    };
    for (const auto& [firstLine, name] : cases) {
        // The samples must be enough for a grade, since a refused set would leave the site name
        // unchanged.
        ASSERT_EQ(import(fresh, "s.csv", firstLine + "\n" + gradeableData()), 1) << firstLine;
        EXPECT_EQ(fresh.mac.siteName, name);
        EXPECT_EQ(fresh.checklistSiteLocation(), name);
    }
}

TEST_F(MacImport, CountsKeepTheirSignsAndDepthDoubles) {
    ASSERT_EQ(import(fresh, "s.csv",
                     "Site\n" + kHeading + "2003,1,15,<1,A,S\n2003,1,15,>241,b,d\n" +
                         "2003,1,15,12.5,a,s\n2003,1,15,<0,B,D trailing text\n" + gradeableData()),
              1);
    const std::vector<MacSample>& s = fresh.mac.samples;
    ASSERT_EQ(s.size(), 24U);
    // Samples stay in file order, so 0 to 3 are the four lines written above. Letters are accepted
    // in either case and kept as typed, and text after the depth is ignored.
    EXPECT_EQ(s[0].count, 1.0);
    EXPECT_TRUE(s[0].lessThan);
    EXPECT_EQ(s[0].countText, "<1");
    // Depth d doubles the count, 2 x 241 = 482, while the sign only sets a flag.
    EXPECT_EQ(s[1].count, 482.0);
    EXPECT_TRUE(s[1].greaterThan);
    EXPECT_EQ(s[1].method, 'b');
    EXPECT_EQ(s[1].depth, 'd');
    EXPECT_EQ(s[2].count, 12.0);
    EXPECT_EQ(s[3].count, 0.0);
    EXPECT_TRUE(s[3].lessThan);
}

TEST_F(MacImport, CountsInExponentFormGradeByTheirValue) {
    std::string data = "Site\n";
    for (int day = 1; day <= 20; ++day) {
        // Odd days hold 600 and even days 1200. Cut off at the exponent they would read as 6 and
        // 1.2, low counts that would not give the grade D expected below.
        data += "2003,1," + std::to_string(day) + (day % 2 == 0 ? ",1.2e3" : ",6E2") + ",A,S\n";
    }
    ASSERT_EQ(import(fresh, "e.csv", data), 1);
    EXPECT_EQ(fresh.mac.samples[0].count, 600.0);
    EXPECT_EQ(fresh.mac.samples[1].count, 1200.0);
    EXPECT_EQ(fresh.mac.samples[1].countText, "1.2e3");
    EXPECT_EQ(fresh.mac.grade, MacGrade::D);
    EXPECT_EQ(import(fresh, "big.csv", data + "2003,1,1,3e9,A,S\n"), 0);
    EXPECT_EQ(messages.entries.back().text,
              "Invalid Escherichia Coli value entered on dataline 21\n'3e9' - Entry Invalid! "
              "Importing of datafile aborted.");
}

TEST_F(MacImport, LinesAreReadWholeAndTheLastNeedsNoLineEnd) {
    const std::string longName(3000, 'N');
    std::string data = longName + "\n" + gradeableData();
    data.pop_back();  // no line end after the last sample
    // The last line now runs on after the depth and has no line end, so the twentieth sample
    // counts only if the end of the file ends a line too.
    data += "," + std::string(2000, ' ');
    // Written without crlf, so the file has bare line feeds and can be compared with data byte for
    // byte afterwards.
    writeFile("long.csv", data);
    fresh.mac.dataFileName = "long.csv";
    ASSERT_EQ(fresh.importMacData(MacSource::DataFile, messages), 1);
    EXPECT_EQ(fresh.mac.siteName, longName);
    EXPECT_EQ(fresh.mac.samples.size(), 20U);
    EXPECT_EQ(readFile("long.csv"), data);  // reading never changes the file
}

TEST_F(MacImport, ADataLineErrorPutsBackThePreviousSetWithItsName) {
    ASSERT_EQ(import(fresh, "first.csv", "First\n" + gradeableData(2001)), 1);
    ASSERT_EQ(import(fresh, "second.csv", "Second\n" + gradeableData(2002, 700)), 1);
    EXPECT_EQ(fresh.mac.grade, MacGrade::D);
    // Dataline 1 is good, so the new set has already begun to replace the old one when dataline 2
    // fails. What comes back is the second file's set, the one in place just before, not the
    // first's.
    EXPECT_EQ(import(fresh, "third.csv", "Third\n2003,1,1,5,A,S\n2003,1,2,bad,A,S\n"), 0);

    EXPECT_EQ(fresh.mac.siteName, "Second");
    EXPECT_EQ(fresh.checklistSiteLocation(), "Second");
    ASSERT_EQ(fresh.mac.samples.size(), 20U);
    EXPECT_EQ(fresh.mac.samples[0].year, 2002);
    EXPECT_TRUE(fresh.mac.previousSamples.empty());
    // The results are cleared, not worked out anew: the restored samples had grade D before the
    // failed import and now have none.
    EXPECT_EQ(fresh.mac.grade, MacGrade::None);
    EXPECT_EQ(fresh.mac.dataSetKind, DataSetKind::NotAssessed);
    EXPECT_EQ(fresh.mac.hazenPercentile, 0.0);
    EXPECT_EQ(fresh.mac.annualRows[kTotalRowIndex], AnnualExceedanceRow{});
}

TEST_F(MacImport, TooFewSamplesReadToTheEndButKeepThePreviousSetAndName) {
    ASSERT_EQ(import(fresh, "first.csv", "First\n" + gradeableData(2001)), 1);
    std::string few = "Few\n";
    for (int day = 1; day <= 19; ++day) {
        few += "2003,1," + std::to_string(day) + ",5,A,S\n";
    }
    // The file holds 20 samples, but the latest season is 2003 and the table goes back to 1999, so
    // only 19 of them count.
    few += "1990,1,1,5,A,S\n";  // outside the five seasons
    // 1 although the set is refused, because the result tells that the file was read to its end,
    // not that a grade came of it.
    EXPECT_EQ(import(fresh, "few.csv", few), 1);
    EXPECT_EQ(messages.entries.size(), 1U);
    EXPECT_EQ(messages.entries[0].caption, "Insufficient Data");
    EXPECT_EQ(fresh.mac.siteName, "First");
    EXPECT_EQ(fresh.checklistSiteLocation(), "First");
    EXPECT_EQ(fresh.mac.samples.size(), 20U);
    EXPECT_EQ(fresh.mac.grade, MacGrade::None);
}

TEST_F(MacImport, ImportingOneEnvironmentLeavesTheOtherAlone) {
    ASSERT_EQ(import(fresh, "f.csv", "Lake\n" + gradeableData()), 1);
    EXPECT_EQ(marine.mac.samples.size(), 0U);
    EXPECT_EQ(marine.mac.siteName, "No site location provided");
    EXPECT_EQ(marine.checklistSiteLocation(), "No site location provided");
}

TEST_F(MacImport, TheImportGradesAsTheTableAndTheCalculationDoSeparately) {
    std::mt19937 random{31};
    for (int run = 0; run < 60; ++run) {
        // A data file and, beside it, the samples it holds.
        std::string data = "Random Reach\n";
        std::vector<MacSample> samples;
        // The annual table counts back from the latest season, so the separate record needs it as
        // well as the samples.
        int latest = 0;
        const int lines = std::uniform_int_distribution<int>{1, 400}(random);
        const int firstYear = std::uniform_int_distribution<int>{1990, 2090}(random);
        const int years = std::uniform_int_distribution<int>{1, 12}(random);
        for (int i = 0; i < lines; ++i) {
            const int year = firstYear + std::uniform_int_distribution<int>{0, years - 1}(random);
            const int month = std::uniform_int_distribution<int>{1, 12}(random);
            const int count = std::uniform_int_distribution<int>{0, 3000}(random);
            // Every seventh line is a D sample. The file gets the count as drawn and the sample
            // beside it the doubled one: 150 in the file stands for 300.
            const bool depth = i % 7 == 0;
            data += std::to_string(year) + "," + std::to_string(month) + ",1," +
                    std::to_string(count) + ",A," + (depth ? "D" : "S") + "\n";
            samples.push_back(sampleOn(year, month, 1, depth ? 2.0 * count : count));
            latest = std::max(latest, seasonOf(year, month));
        }
        AssessmentApp local;  // nothing to put back when the grade is refused
        SiteAssessment& site =
            local.assessment(run % 2 == 0 ? Environment::Freshwater : Environment::Marine);
        import(site, "random.csv", data);

        MacAssessment separate{site.environment()};
        separate.samples = samples;
        separate.latestSeason = latest;
        buildAnnualTable(separate);
        // False when the grade is refused, as for a file of fewer than 20 lines. The import must
        // then refuse as well, and as the app is new, putting back the previous set leaves no
        // samples.
        if (calculateMac(separate, messages)) {
            EXPECT_EQ(site.mac.annualRows, separate.annualRows) << "run " << run;
            EXPECT_EQ(site.mac.hazenPercentile, separate.hazenPercentile) << "run " << run;
            EXPECT_EQ(site.mac.grade, separate.grade) << "run " << run;
            EXPECT_EQ(site.mac.dataSetKind, separate.dataSetKind) << "run " << run;
        } else {
            EXPECT_EQ(site.mac.grade, MacGrade::None) << "run " << run;  // refused both ways
            EXPECT_TRUE(site.mac.samples.empty()) << "run " << run;
        }
    }
}

TEST_F(MacImport, ALargeFileReadInManyRunsGivesTheSameGradeAndTheRightDataline) {
    // Larger than a run, so that its lines are checked on several threads.
    std::string data = "Long Beach\n";
    for (int i = 0; i < 120000; ++i) {
        data += std::to_string(2000 + i % 9) + "," + std::to_string(1 + i % 12) + "," +
                std::to_string(1 + i % 28) + "," + std::to_string(i % 997) + ",A," +
                (i % 5 == 0 ? "D" : "S") + "\n";
    }
    ASSERT_EQ(import(fresh, "large.csv", data), 1);
    ASSERT_EQ(fresh.mac.samples.size(), 120000U);
    // The samples come from the import itself, so this compares the table and the grade but not
    // the reading of the lines, which the random test above covers.
    MacAssessment separate{Environment::Freshwater};
    separate.samples = fresh.mac.samples;
    separate.latestSeason = fresh.mac.latestSeason;
    buildAnnualTable(separate);
    ASSERT_TRUE(calculateMac(separate, messages));
    EXPECT_EQ(fresh.mac.annualRows, separate.annualRows);
    EXPECT_EQ(fresh.mac.hazenPercentile, separate.hazenPercentile);
    EXPECT_EQ(fresh.mac.grade, separate.grade);

    // A bad line among the last few thousand: the message names its dataline, and the
    // first file's samples stay.
    std::string spoilt = data;
    // The insertion point is just past a line end, so the bad line goes between two whole lines.
    // The search starts 100000 bytes before the end, and no line is longer than 19 bytes, so more
    // than 5000 lines follow.
    const std::size_t at = spoilt.find('\n', spoilt.size() - 5000 * 20) + 1;
    spoilt.insert(at, "2003,1,1,abc,A,S\n");
    // Counts the line ends before the bad line: one for the site line and one for each data line
    // above it. Leaving out the site line and adding the bad line itself gives the same number, so
    // this is its dataline.
    const auto dataline =
        std::count(spoilt.begin(), spoilt.begin() + static_cast<std::ptrdiff_t>(at), '\n');
    EXPECT_EQ(import(fresh, "spoilt.csv", spoilt), 0);
    ASSERT_EQ(messages.entries.size(), 1U);
    EXPECT_EQ(messages.entries[0].text, "Invalid Escherichia Coli value entered on dataline " +
                                            std::to_string(dataline) +
                                            "\n'abc' - Entry Invalid! Importing of datafile "
                                            "aborted.");
    EXPECT_EQ(fresh.mac.samples.size(), 120000U);
}

// Imports `content` as the file `name` through a source that fails with `error` once
// `failAfter` bytes are read, in blocks of `block` bytes, with lines of at most `limit`.
struct Source {
    // The defaults are a source that does not fail and the reader's own limit and block size. The
    // order of the fields matters: some callers fill the first ones by position, others use
    // designated initialisers, which must follow the order of declaration.
    std::size_t failAfter = MemorySource::kNever;
    int error = EIO;
    std::size_t limit = LineReader::kLineLimit;
    std::size_t block = LineReader::kBlockSize;
};

// Calls the import on the site's record directly and hands it an opener, so no file of this name
// need exist. The content is read as it stands, without crlf, which lets callers work out byte
// offsets in it.
int importThrough(SiteAssessment& site, Messages& messages, const std::string& name,
                  const std::string& content, const Source& source) {
    const MacImportResult imported = importMacData(
        site.mac, name, MacSource::DataFile, messages, [&](const std::string& opened) {
            EXPECT_EQ(opened, name);
            return std::optional<LineReader>{LineReader{
                std::make_unique<MemorySource>(content, 1000, source.failAfter, source.error),
                source.limit, source.block}};
        });
    return imported.result;
}

// Twenty-five low counts, then forty high ones: grade A when read only in part, D whole.
std::string lowThenHigh() {
    std::string data = "Second Beach,,\r\n" + kHeading;
    // The 25 low counts alone are enough for a grade, so an import that took a read error for the
    // end of the file would wrongly give an A. With i % 28 the days stay within February 2003.
    for (int i = 0; i < 65; ++i) {
        data += "2003,2," + std::to_string(1 + i % 28) + (i < 25 ? ",10" : ",900") + ",A,S\r\n";
    }
    return data;
}

TEST_F(MacImport, AReadErrorStopsTheImportWhereverItComesAndKeepsThePreviousSet) {
    const std::string data = lowThenHigh();
    ASSERT_EQ(importThrough(fresh, messages, "second.csv", data, {}), 1);
    EXPECT_EQ(fresh.mac.grade, MacGrade::D);  // the whole file

    // Before data line 1 the data set and its results stay as they were; after it, the
    // previous set is put back as after a bad line.
    const std::size_t lowEnd = data.find(",900");
    const std::pair<std::size_t, MacGrade> failures[] = {{0, MacGrade::A},
                                                         {5, MacGrade::A},
                                                         {data.find("year"), MacGrade::A},
                                                         {data.find("2003"), MacGrade::A},
                                                         {lowEnd, MacGrade::None},
                                                         {lowEnd + 10, MacGrade::None},
                                                         {data.size() - 3, MacGrade::None},
                                                         {data.size(), MacGrade::None}};
    for (const auto& [failAfter, gradeAfter] : failures) {
        SCOPED_TRACE("failing after " + std::to_string(failAfter) + " bytes");
        ASSERT_EQ(import(fresh, "first.csv", "First\n" + gradeableData(2001)), 1);
        messages.entries.clear();
        EXPECT_EQ(importThrough(fresh, messages, "second.csv", data, {failAfter}), 0);
        EXPECT_EQ(messages.entries,
                  (std::vector<RecordedMessage>{
                      {"Error reading MAC data file second.csv: Input/output error", "Error"}}));
        EXPECT_EQ(fresh.mac.siteName, "First");
        EXPECT_EQ(fresh.checklistSiteLocation(), "First");
        ASSERT_EQ(fresh.mac.samples.size(), 20U);
        EXPECT_EQ(fresh.mac.samples[0].year, 2001);
        EXPECT_EQ(fresh.mac.grade, gradeAfter);
    }
    messages.entries.clear();
    EXPECT_EQ(importThrough(fresh, messages, "second.csv", data, {lowEnd, EACCES}), 0);
    EXPECT_EQ(messages.entries,
              (std::vector<RecordedMessage>{
                  {"Error reading MAC data file second.csv: Permission denied", "Error"}}));
}

TEST_F(MacImport, ALineOverTheLimitStopsTheImportNamingItsLine) {
    const std::string longest(40, 'x');
    const std::string over(41, 'x');
    const std::string aborted = " is longer than 40 characters\nImporting of datafile aborted.";
    const std::pair<std::string, std::string> cases[] = {
        {over + "\n" + gradeableData(), "Line 1 of MAC data file s.csv" + aborted},
        {"Site\n\n" + over + "\n" + gradeableData(), "Line 3 of MAC data file s.csv" + aborted},
        {"Site\n2003,1,1,5,A,S\n\n" + over + "\n" + gradeableData(),
         "Dataline 3 of MAC data file s.csv" + aborted},
        {"Site\n" + gradeableData() + over, "Dataline 21 of MAC data file s.csv" + aborted},
        {"Site\n" + gradeableData() + "2003,1,1,5,A,S," + std::string(30, ' ') + "\r\n",
         "Dataline 21 of MAC data file s.csv" + aborted},
    };
    for (const auto& [content, text] : cases) {
        // Blocks of 7 bytes are shorter than the lines, so the limit has to hold for a line put
        // together from several blocks.
        for (const std::size_t block : {std::size_t{7}, LineReader::kBlockSize}) {
            SCOPED_TRACE(text + ", blocks of " + std::to_string(block));
            ASSERT_EQ(import(fresh, "first.csv", "First\n" + gradeableData(2001)), 1);
            messages.entries.clear();
            EXPECT_EQ(
                importThrough(fresh, messages, "s.csv", content, {.limit = 40, .block = block}), 0);
            EXPECT_EQ(messages.entries,
                      (std::vector<RecordedMessage>{{text, "Import Failed - Invalid Entry"}}));
            EXPECT_EQ(fresh.mac.siteName, "First");
            ASSERT_EQ(fresh.mac.samples.size(), 20U);
            EXPECT_EQ(fresh.mac.samples[0].year, 2001);
        }
    }
    // A line at the limit is read whole.
    messages.entries.clear();
    // The last line has 15 + 25 = 40 characters, so it passes only because its CR and LF are not
    // counted. The second line of 40 stands where a heading could and is skipped.
    EXPECT_EQ(importThrough(fresh, messages, "s.csv",
                            longest + "\n" + longest + "\n" + gradeableData() + "2003,1,1,5,A,S," +
                                std::string(25, ' ') + "\r\n",
                            {.limit = 40, .block = 7}),
              1);
    EXPECT_TRUE(messages.entries.empty());
    EXPECT_EQ(fresh.mac.siteName, longest);
    EXPECT_EQ(fresh.mac.samples.size(), 21U);
}

TEST_F(MacImport, AFailureInALargeFileReadInRunsIsMetWhereTheReadingInOrderMeetsIt) {
    std::string data = "Long Beach\n";
    for (int i = 0; i < 60000; ++i) {
        data += std::to_string(2000 + i % 9) + "," + std::to_string(1 + i % 12) + "," +
                std::to_string(1 + i % 28) + "," + std::to_string(i % 997) + ",A,S\n";
    }
    const std::size_t lateLine = data.find('\n', data.size() - 3000) + 1;
    std::string tooLong = data;
    tooLong.insert(lateLine, std::string(101, 'z') + "\n");
    const auto dataline =
        std::count(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(lateLine), '\n');
    std::string badFirst = tooLong;
    // The offset is found in data but also fits tooLong, as the two are equal up to lateLine. The
    // bad count now comes long before the overlong line.
    badFirst.insert(data.find('\n', 500000) + 1, "2003,1,1,abc,A,S\n");

    ASSERT_EQ(import(fresh, "first.csv", "First\n" + gradeableData(2001)), 1);
    messages.entries.clear();
    EXPECT_EQ(importThrough(fresh, messages, "l.csv", tooLong, {.limit = 100}), 0);
    EXPECT_EQ(importThrough(fresh, messages, "l.csv", data, {.failAfter = data.size() / 2}), 0);
    // Two faults in one file: the one that comes first must be reported, even if a later run meets
    // its own sooner.
    EXPECT_EQ(importThrough(fresh, messages, "l.csv", badFirst, {.limit = 100}), 0);
    ASSERT_EQ(messages.entries.size(), 3U);
    EXPECT_EQ(messages.entries[0].text, "Dataline " + std::to_string(dataline) +
                                            " of MAC data file l.csv is longer than 100 "
                                            "characters\nImporting of datafile aborted.");
    EXPECT_EQ(messages.entries[1].text, "Error reading MAC data file l.csv: Input/output error");
    EXPECT_EQ(messages.entries[2].caption, "Import Failed - Invalid Entry");
    EXPECT_NE(messages.entries[2].text.find("'abc'"), std::string::npos) << messages.entries[2];
    EXPECT_EQ(fresh.mac.samples.size(), 20U);
}

TEST_F(MacImport, AFileWithoutLineEndsEndsWithTheMessageAtOnce) {
    ASSERT_EQ(import(fresh, "first.csv", "First\n" + gradeableData(2001)), 1);
    messages.entries.clear();
    // Two characters over the limit and no line end to find: the import must give up at the limit
    // instead of gathering the line.
    writeFile("endless.csv",
              "Site\r\n2003,1,1,5,A,S\r\n" + std::string(LineReader::kLineLimit + 2, '7'));
    fresh.mac.dataFileName = "endless.csv";
    EXPECT_EQ(fresh.importMacData(MacSource::DataFile, messages), 0);
    std::vector<RecordedMessage> expected{
        {"Dataline 2 of MAC data file endless.csv is longer than 16777216 characters\nImporting "
         "of datafile aborted.",
         "Import Failed - Invalid Entry"}};
    // An endless stream of zero bytes without a line end, so only the line limit ends the reading.
    // Not every system has it, hence the check.
    if (std::filesystem::exists("/dev/zero")) {
        fresh.mac.dataFileName = "/dev/zero";
        EXPECT_EQ(fresh.importMacData(MacSource::DataFile, messages), 0);
        expected.push_back(
            {"Line 1 of MAC data file /dev/zero is longer than 16777216 "
             "characters\nImporting of datafile aborted.",
             "Import Failed - Invalid Entry"});
    }
    EXPECT_EQ(messages.entries, expected);
    EXPECT_EQ(fresh.mac.siteName, "First");
    EXPECT_EQ(fresh.mac.samples.size(), 20U);
}

TEST_F(MacImport, ASparseFileClaimingGigabytesIsReadForWhatItHolds) {
    ASSERT_EQ(import(fresh, "first.csv", "First\n" + gradeableData(2001)), 1);
    messages.entries.clear();
    writeFile("sparse.csv", "Site\r\n2003,1,1,5,A,S\r\n");
    std::error_code error;
    // The shift is done in uintmax_t because 1 << 36 does not fit a 32-bit int. The zeros after
    // the sample form one huge dataline, so reading stops at the limit whatever size the file
    // claims.
    std::filesystem::resize_file("sparse.csv", std::uintmax_t{1} << 36, error);  // 64 GiB of zeros
    if (error) {
        GTEST_SKIP() << "no sparse file here: " << error.message();
    }
    fresh.mac.dataFileName = "sparse.csv";
    EXPECT_EQ(fresh.importMacData(MacSource::DataFile, messages), 0);
    EXPECT_EQ(messages.entries,
              (std::vector<RecordedMessage>{{"Dataline 2 of MAC data file sparse.csv is longer "
                                             "than 16777216 characters\nImporting of datafile "
                                             "aborted.",
                                             "Import Failed - Invalid Entry"}}));
    EXPECT_EQ(fresh.mac.samples.size(), 20U);
}

TEST_F(MacImport, ARealSeriesGivesItsTableAndGrade) {
    fresh.mac.dataFileName = dataFile("sunnyside-beach-18W.csv").string();
    ASSERT_EQ(fresh.importMacData(MacSource::DataFile, messages), 1);
    EXPECT_TRUE(messages.entries.empty());
    EXPECT_EQ(fresh.mac.siteName, "Sunnyside Beach 18W");
    EXPECT_EQ(fresh.mac.samples.size(), 1795U);
    EXPECT_EQ(fresh.mac.latestSeason, 2024);
    // Worked out separately from the file: seasons 2024 down to 2020.
    const AnnualExceedanceRow expected[] = {{2024, 110, 12, 15, 86}, {2023, 105, 6, 9, 91},
                                            {2022, 105, 18, 17, 83}, {2021, 105, 14, 9, 91},
                                            {2020, 77, 13, 15, 80},  {0, 502, 63, 65, 87}};
    // The last figure of a row is the share of samples not above 550, cut to a whole percent: in
    // 2022, 105 - 17 = 88 of 105 is 83.8, written 83. The total row sums the five seasons, 110 +
    // 105 + 105 + 105 + 77 = 502, and has season 0.
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(fresh.mac.annualRows[i], expected[i]) << "row " << i;
    }
    EXPECT_EQ(fresh.mac.hazenPercentile, 1000.0);
    EXPECT_EQ(fresh.mac.grade, MacGrade::D);
    EXPECT_EQ(fresh.mac.dataSetKind, DataSetKind::Complete);
}

}  // namespace
}  // namespace kelpwise
