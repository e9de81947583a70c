/*
 * Runs the kelpwise-grade program end to end and checks its exit status, standard output and
 * standard error, mostly against exact text. Tests share a fixture that fills a temporary folder
 * with input files; a test adds its own files, starts the program with run, then takes the output
 * apart with a CSV, JSON or line reader. Where reports are checked, the library imports the same
 * data inside the test process and supplies the expected text. Status 0 stands for a run without
 * failures, 1 for a file, site or report that failed, and 2 for a wrong command line.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../core/temp_folder.h"
#include "assessment/assessment_app.h"
#include "assessment/combined_file.h"
#include "common/recording_messages.h"
#include "common/text_encoding.h"
#include "grade_run.h"
#include "mac/hazen.h"
#include "mac/mac_report.h"
#include "output_readers.h"

namespace kelpwise {
namespace {

using testing::csvRecords;
using testing::JsonValue;
using testing::ProgramRun;
using testing::StrictJsonReader;
using testing::tableRows;

// Gives the tests two data files that grade and one that fails, under short names in the current
// folder. The test process and the program it starts both see that folder, so relative names mean
// the same file to each. The helpers keep no state; what passes from one to the other is files.
class GradeCli : public testing::TempFolderTest {
protected:
    // The base class has to prepare the folder first: the copies below go to relative names, so
    // they land in whatever folder is current at that moment.
    void SetUp() override {
        TempFolderTest::SetUp();
        std::filesystem::copy_file(dataFile("sunnyside-beach-18W.csv"), "sunnyside.csv");
        std::filesystem::copy_file(dataFile("marie-curtis-east-31W.csv"), "marie.csv");
        // The second sample has abc for its count, so the import stops at dataline 2: datalines
        // are counted from the first sample, after the site line and the column line.
        // kBadLineMessage quotes both the number and the entry, so a change to these rows needs
        // the same change there.
        writeFile("bad.csv", crlf("Bad Beach,,\nyear,month,day,count,method,depth\n"
                                  "2003,1,14,5,A,S\n2003,1,15,abc,A,S\n"));
    }

    // A data file of 21 samples in 2010 (an interim data set) under `firstLine`, whose text up
    // to its first comma is the site name.
    static void writeDataFile(const std::string& name, const std::string& firstLine) {
        // The count equals the day, so two files written here differ only in name and first line,
        // and their figures must come out alike. Tests use this to compare one row with another.
        // 21 samples are one more than the minimum of 20 that grading asks for.
        std::string data = firstLine + "\n";
        for (int day = 1; day <= 21; ++day) {
            data += "2010,2," + std::to_string(day) + "," + std::to_string(day) + ",A,S\n";
        }
        writeFile(name, crlf(data));
    }

    // Runs the program with `arguments` (already quoted where needed) in the test's folder;
    // with `input`, the shell command whose output is piped to standard input.
    static ProgramRun run(const std::string& arguments, const std::string& input = "") {
        return testing::runGrader(arguments, input);
    }
};

// The message has a line break of its own before the quoted entry, so this one failure takes two
// lines on standard error. The text up to the first colon is the file as named on the command
// line.
const std::string kBadLineMessage =
    "bad.csv: Import Failed - Invalid Entry: Invalid Escherichia Coli value entered on dataline "
    "2\n'abc' - Entry Invalid! Importing of datafile aborted.\n";
// The last words are the system's own reason for the failed open, so this expectation depends on
// the platform wording that error in exactly this way.
const std::string kMissingMessage =
    "missing.csv: Error: Error opening MAC data file missing.csv: No such file or "
    "directory\n";
// Holds no comma, quote or line break, so the expected CSV rows can append it without quoting. The
// extent text of an interim data set does have a comma and would need quotes there.
const std::string kComplete = "Complete Data Set (5 years with at least 100 samples)";

// Splits at line feeds and drops them. A final line feed adds no empty line: "a\nb\n" gives a and
// b, as does "a\nb". Empty text gives no lines, while two line feeds in a row give an empty line
// between them, so the size of the result can be compared with a count of printed lines.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        // Without a further line feed, end is npos: substr has already taken the rest of the text,
        // and start must go to the size to end the loop. Adding 1 to npos would wrap to 0 and
        // start over from the beginning.
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

// The first control character (C0 but for a line end, DEL or C1) in UTF-8 text, as a number;
// -1 when it holds none.
int firstControl(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The last byte has no successor, so 0 is used, which lies outside the range tested below
        // and cannot match.
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        // The line feed is the one exception among the low controls, so a tab or a carriage return
        // in the program's output counts as a control character here.
        if ((c < 0x20 && c != '\n') || c == 0x7F) {
            return c;
        }
        // UTF-8 writes U+0080 to U+009F as C2 followed by the code point's own value, so the
        // second byte is the number to return: C2 9B gives 0x9B, or 155. Asking for C2 in front
        // keeps other characters out; the euro sign, E2 82 AC, has an 82 in it but is no control.
        if (c == 0xC2 && next >= 0x80 && next < 0xA0) {
            return next;
        }
    }
    return -1;
}

// The two failures stand between two good files, so the test also shows that a failure does not
// stop the files after it, and that rows and messages both follow the order of the arguments. One
// failure is enough for status 1.
TEST_F(GradeCli, ATableRowPerFileAndTheMessagesOfTheFailures) {
    const ProgramRun r = run("--freshwater sunnyside.csv bad.csv missing.csv marie.csv");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, kBadLineMessage + kMissingMessage);
    // A column is as wide as its longest cell, with two spaces between columns; text is aligned
    // left and numbers right. The last column is not padded, so a line ends with its text. A file
    // that was not graded still has its row, with dashes for the missing values.
    EXPECT_EQ(
        r.out,
        "File           Site                              Latest season  Samples  Hazen 95th"
        "  Grade       90 % range  Data set\n"
        "sunnyside.csv  Sunnyside Beach 18W                        2024      502      1000.0"
        "  D           D only      " +
            kComplete +
            "\n"
            "bad.csv        -                                             -        -           -"
            "  not graded  -           -\n"
            "missing.csv    -                                             -        -           -"
            "  not graded  -           -\n"
            "marie.csv      Marie Curtis Park East Beach 31W           2024      483      1000.0"
            "  D           D only      " +
            kComplete + "\n");
}

TEST_F(GradeCli, CsvHasStableColumnsAndTheSameMessages) {
    const ProgramRun r =
        run("--freshwater --format csv sunnyside.csv bad.csv missing.csv marie.csv");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, kBadLineMessage + kMissingMessage);
    // Later tests pick fields by position, counted from 0: 1 is graded, 2 site, 3 latest season, 4
    // samples, 5 percentile, 6 grade, 7 extent, 8 to 12 the season counts, 13 environment and 14
    // the message, with 22 columns in all. A failed row keeps all 22, so positions hold there too.
    // The message of bad.csv is quoted because it contains a line break; the one of missing.csv
    // needs no quotes.
    EXPECT_EQ(
        r.out,
        "file,graded,site,latest_season,samples,hazen_percentile,grade,data_set_extent,"
        "season_1_samples,season_2_samples,season_3_samples,season_4_samples,season_5_samples,"
        "environment,message,p95_low,p95_high,grade_low,grade_high,sic,sfrg,followup\n"
        "sunnyside.csv,true,Sunnyside Beach 18W,2024,502,1000,D," +
            kComplete +
            ",110,105,105,105,77,freshwater,,840,1000,D,D,,,\n"
            "bad.csv,false,,,,,,,,,,,,freshwater,\"Import Failed - Invalid Entry: Invalid "
            "Escherichia Coli value entered on dataline 2\n'abc' - Entry Invalid! Importing of "
            "datafile aborted.\",,,,,,,\n"
            "missing.csv,false,,,,,,,,,,,,freshwater,Error: Error opening MAC data file "
            "missing.csv: No such file or directory,,,,,,,\n"
            "marie.csv,true,Marie Curtis Park East Beach 31W,2024,483,1000,D," +
            kComplete + ",104,104,105,93,77,freshwater,,980,1000,D,D,,,\n");
}

TEST_F(GradeCli, APercentileOnABoundKeepsItsGradeAndItsShortestForm) {
    // 0.8 x 194 + 0.2 x 224 is exactly 200 (B, "at most 200"), and 0.55 x 104 + 0.45 x 172
    // exactly 134.6; in floating point both land a hair above.
    const auto file = [](int ones, int low, int high) {
        std::string data = "Cove\n";
        for (int day = 1; day <= ones + 2; ++day) {
            // With 24 ones, days 1 to 24 count 1, day 25 has low and day 26 high, so the
            // percentile falls between the two largest samples. Its Hazen rank is 0.95 x 26 + 0.5
            // = 25.2, which gives the weights 0.8 and 0.2. With 19 ones there are 21 samples, the
            // rank is 20.45 and the weights are 0.55 and 0.45. The total must stay within the 31
            // days of July.
            const int count = day == ones + 1 ? low : day == ones + 2 ? high : 1;
            data += "2024,7," + std::to_string(day) + "," + std::to_string(count) + ",A,S\n";
        }
        return data;
    };
    writeFile("bound.csv", crlf(file(24, 194, 224)));
    writeFile("tenths.csv", crlf(file(19, 104, 172)));
    const ProgramRun marine = run("--marine --format csv bound.csv");
    EXPECT_EQ(marine.status, 0) << marine.err;
    // The grade and the printed number are checked together: a value a hair above 200 would show
    // up either as a long decimal or as a grade worse than B.
    EXPECT_NE(marine.out.find("bound.csv,true,Cove,2024,26,200,B,"), std::string::npos)
        << marine.out;
    const ProgramRun fresh = run("--freshwater --format json tenths.csv");
    EXPECT_NE(fresh.out.find("\"hazen_percentile\": 134.6, \"grade\": \"B\""), std::string::npos)
        << fresh.out;
    // The table writes the percentile with one decimal, so the same value that CSV gives as 200 is
    // 200.0 here.
    const ProgramRun table = run("--marine bound.csv");
    EXPECT_NE(table.out.find("200.0  B"), std::string::npos) << table.out;
}

TEST_F(GradeCli, JsonKeysAndAPercentileInFullPrecision) {
    // 21 samples: the percentile is 0.55 x20 + 0.45 x21, a number with many digits.
    std::string data = "Weir, upstream\n";
    std::vector<double> counts;
    for (int day = 1; day <= 21; ++day) {
        // Only the two largest counts enter the percentile: 0.55 x 137 + 0.45 x 301 is about
        // 210.8. The other counts equal their day, which makes the 18th smallest sample 18, the
        // lower bound expected below.
        const int count = day == 21 ? 301 : day == 20 ? 137 : day;
        counts.push_back(count);
        data += "2010,2," + std::to_string(day) + "," + std::to_string(count) + ",A,S\n";
    }
    writeFile("weir.csv", crlf(data));
    const ProgramRun r = run("--marine --format=json weir.csv missing.csv");
    EXPECT_EQ(r.status, 1);
    // The comparison is exact, not approximate: it holds if the JSON text carries enough digits
    // for stod to give back the same double that the library function returns for these counts.
    const double expected = hazen95thPercentile(counts).value();
    // 20 is the length of the key with its quotes, colon and space. The first match belongs to
    // weir.csv, since rows follow the arguments, and the number runs up to the next comma.
    const std::string percentile = r.out.substr(r.out.find("\"hazen_percentile\": ") + 20);
    EXPECT_EQ(std::stod(percentile.substr(0, percentile.find(','))), expected);
    // The first line of the file is "Weir, upstream", and the site is the part before the comma.
    EXPECT_NE(r.out.find("{\"file\": \"weir.csv\", \"graded\": true, \"site\": \"Weir\", "
                         "\"latest_season\": 2010, \"samples\": 21, \"hazen_percentile\": "),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("\"grade\": \"C\", \"data_set_extent\": \"Interim Data Set (< 5 years, "
                         "or < 100 samples used)\", \"season_samples\": [21, 0, 0, 0, 0], "
                         "\"messages\": [], \"environment\": \"marine\", \"message\": null, "
                         // 21 samples: x(18) below, no upper bound (its rank would be 22)
                         "\"p95_low\": 18, \"p95_high\": null, \"grade_low\": \"A\", "
                         "\"grade_high\": \"D\", \"sic\": null, \"sfrg\": null, \"followup\": "
                         "null}"),
              std::string::npos)
        << r.out;
    // A file that was not graded keeps the same keys with null for each missing value, so a reader
    // need not test whether a key exists. Its failure is given twice: split into caption and text
    // under messages, and joined by a colon under message.
    EXPECT_NE(r.out.find("{\"file\": \"missing.csv\", \"graded\": false, \"site\": null, "
                         "\"latest_season\": null, \"samples\": null, \"hazen_percentile\": null, "
                         "\"grade\": null, \"data_set_extent\": null, \"season_samples\": null, "
                         "\"messages\": "
                         "[{\"caption\": \"Error\", \"text\": \"Error opening MAC data file "
                         "missing.csv: No such file or directory\"}], \"environment\": "
                         "\"marine\", \"message\": \"Error: "
                         "Error opening MAC data file missing.csv: No such file or directory\", "
                         "\"p95_low\": null, \"p95_high\": null, \"grade_low\": null, "
                         "\"grade_high\": null, \"sic\": null, \"sfrg\": null, "
                         "\"followup\": null}"),
              std::string::npos)
        << r.out;
    // The output is a single array closed by one line feed, so the two rows above are its elements
    // and not separate documents.
    EXPECT_EQ(r.out.front(), '[');
    EXPECT_EQ(r.out.substr(r.out.size() - 2), "]\n");
}

// A site name or file name is the same UTF-8 text in every format: valid UTF-8 stays, and
// every other byte is read as Windows-1252, even where it would begin a sequence that strict
// decoders refuse. The table's columns line up in characters.
TEST_F(GradeCli, EveryFormatWritesTheSameValidUtf8) {
    // One name to try. The raw bytes serve both as the file's name and as the site in its first
    // line, and text is the UTF-8 expected for both. An empty shown means that the table prints
    // text unchanged.
    struct Case {
        std::string bytes;
        std::string text;
        std::string shown;  // in the table, where it differs from `text`
    };
    // Bytes that form no valid sequence are converted one by one. ED A0 80 would be the surrogate
    // U+D800, so it becomes U+00ED, a no-break space and the euro sign: C3 AD, C2 A0, E2 82 AC.
    // The byte 90 has no Windows-1252 character and becomes the control U+0090. The table must
    // escape that one, so this case is the one that fills shown.
    const Case cases[] = {
        {"Caf\xE9 du Lac", "Caf\xC3\xA9 du Lac", ""},  // 8-bit é
        {"Plage d\xE2\x80\x99\xC3\x89t\xC3\xA9", "Plage d\xE2\x80\x99\xC3\x89t\xC3\xA9", ""},
        {"Quay \x80\x93", "Quay \xE2\x82\xAC\xE2\x80\x9C", ""},  // € and "
        {"S\xED\xA0\x80", "S\xC3\xAD\xC2\xA0\xE2\x82\xAC", ""},  // a surrogate
        {"O\xE0\x80\xAF", "O\xC3\xA0\xE2\x82\xAC\xC2\xAF", ""},  // overlong '/'
        {"L\xF0\x80\x80\xAF", "L\xC3\xB0\xE2\x82\xAC\xE2\x82\xAC\xC2\xAF", ""},
        {"H\xF4\x90\x80\x80", "H\xC3\xB4\xC2\x90\xE2\x82\xAC\xE2\x82\xAC",  // > U+10FFFF
         "H\xC3\xB4\\u0090\xE2\x82\xAC\xE2\x82\xAC"},
        {"Wave \xF0\x9F\x8C\x8A", "Wave \xF0\x9F\x8C\x8A", ""},
    };
    // The reference file has the same 21 samples as the file of each case and a plain ASCII name,
    // so its table row serves as the measure for the alignment check at the end of the loop.
    writeDataFile("ref.csv", "Reference,");
    StrictJsonReader json;
    for (const Case& c : cases) {
        const std::string shown = c.shown.empty() ? c.text : c.shown;
        writeDataFile(c.bytes + ".csv", c.bytes + ",");
        // The single quotes carry spaces and raw bytes through the shell unchanged. A new case
        // must not contain an ASCII single quote, which would end the quoting early.
        const std::string files = "'" + c.bytes + ".csv' ref.csv";

        const ProgramRun j = run("--freshwater --format json " + files);
        EXPECT_EQ(j.status, 0) << c.text;
        const std::optional<JsonValue> rows = json.read(j.out);
        // A failed ASSERT leaves the whole test, not just this case. It is used where the lines
        // after it would otherwise read a row that is not there.
        ASSERT_TRUE(rows) << c.text << ": " << json.error() << "\n" << j.out;
        ASSERT_EQ(rows->items.size(), 2u);
        EXPECT_EQ(rows->items[0].at("file").text, c.text + ".csv");
        EXPECT_EQ(rows->items[0].at("site").text, c.text);

        const ProgramRun v = run("--freshwater --format csv " + files);
        const std::vector<std::vector<std::string>> records = csvRecords(v.out);
        // Three records are the header and one row for each of the two files; record 1 is the
        // case's own row.
        ASSERT_EQ(records.size(), 3u) << v.out;
        EXPECT_EQ(records[1][0], c.text + ".csv");
        EXPECT_EQ(records[1][2], c.text);

        const ProgramRun t = run("--freshwater " + files);
        const std::vector<std::string> lines = linesOf(t.out);
        ASSERT_EQ(lines.size(), 3u) << t.out;
        EXPECT_TRUE(isValidUtf8(t.out)) << c.text;
        // Lengths here are in bytes, and the 4 is the length of ".csv". The file name starts the
        // line, so the comparison needs no search.
        EXPECT_EQ(lines[1].substr(0, shown.size() + 4), shown + ".csv") << t.out;
        EXPECT_NE(lines[1].find("  " + shown + "  "), std::string::npos) << t.out;
        // Both rows hold the same figures, so they are as long as each other.
        EXPECT_EQ(characterCount(lines[1]), characterCount(lines[2])) << t.out;
    }
}

// Control characters from a file reach the terminal only as visible escapes; the machine
// formats keep the text whole, JSON with every control character escaped.
TEST_F(GradeCli, ControlCharactersInDataNeverReachTheTerminal) {
    const std::string site = "Red\x1b[31m Bell\x07\tTab\xC2\x9B";
    const std::string shown = "Red\\x1b[31m Bell\\x07\\x09Tab\\u009b";
    writeDataFile("site.csv", site + ",");
    // The escape and the bell sit in the count of the second sample, so the import fails and
    // quotes them in its message. The carriage return before the X is not followed by a line feed;
    // it belongs to the entry and must come out as \x0d. The file's name has an escape too, so the
    // message's prefix is tested as well.
    writeFile("esc\x1b[2J.csv",
              crlf("Bad\nyear\n2003,1,14,5,A,S\n2003,1,15,\x1b]0;x\x07\rX,A,S\n"));
    const std::string files = "site.csv 'esc\x1b[2J.csv'";

    const ProgramRun t = run("--freshwater " + files);
    EXPECT_EQ(t.status, 1);
    EXPECT_EQ(firstControl(t.out), -1) << t.out;
    EXPECT_EQ(firstControl(t.err), -1) << t.err;
    // The width is taken from the escaped text: the other file's name is 14 characters long once
    // escaped, so site.csv with its 8 is followed by 6 spaces of padding and the 2 between
    // columns.
    EXPECT_NE(t.out.find("\nsite.csv        " + shown + "  "), std::string::npos) << t.out;
    EXPECT_NE(t.out.find("\nesc\\x1b[2J.csv  "), std::string::npos) << t.out;
    EXPECT_EQ(t.err.substr(0, 16), "esc\\x1b[2J.csv: ") << t.err;
    EXPECT_NE(t.err.find("'\\x1b]0;x\\x07\\x0dX'"), std::string::npos) << t.err;
    // The break that the program puts into its message must survive the escaping, while breaks or
    // controls from the data must not add lines: one failure, two lines.
    EXPECT_EQ(linesOf(t.err).size(), 2u) << "the message's own line break stays: " << t.err;

    const ProgramRun j = run("--freshwater --format json " + files);
    EXPECT_EQ(firstControl(j.out), -1) << j.out;
    EXPECT_NE(j.out.find("\"Red\\u001b[31m Bell\\u0007\\tTab\\u009b\""), std::string::npos)
        << j.out;
    StrictJsonReader json;
    const std::optional<JsonValue> rows = json.read(j.out);
    ASSERT_TRUE(rows) << json.error();
    // Reading the JSON back gives the original bytes, so the escapes in it are notation and
    // nothing of the name is lost.
    EXPECT_EQ(rows->items[0].at("site").text, site);
    EXPECT_EQ(rows->items[1].at("file").text, "esc\x1b[2J.csv");

    const ProgramRun v = run("--freshwater --format csv " + files);
    // CSV is meant for programs and keeps the control characters as they are, with no escapes, so
    // the field equals the raw site name.
    EXPECT_EQ(csvRecords(v.out).at(1).at(2), site);
}

TEST_F(GradeCli, AByteOrderMarkIsNoPartOfTheSiteName) {
    // The mark stands directly before the name on the first line. If it were kept, the text would
    // look the same on a screen but fail these comparisons, and it would take part in the table's
    // widths.
    writeDataFile("bom.csv", std::string{kUtf8ByteOrderMark} + "Bom Beach,");
    const ProgramRun j = run("--freshwater --format json bom.csv");
    StrictJsonReader json;
    const std::optional<JsonValue> rows = json.read(j.out);
    ASSERT_TRUE(rows) << json.error();
    EXPECT_EQ(rows->items.at(0).at("site").text, "Bom Beach");
    const ProgramRun v = run("--freshwater --format csv bom.csv");
    EXPECT_EQ(csvRecords(v.out).at(1).at(2), "Bom Beach");
    const ProgramRun t = run("--freshwater bom.csv");
    // The line feed in front ties the match to the start of a row, and the two spaces after the
    // name show that the column is exactly as wide as the name.
    EXPECT_NE(t.out.find("\nbom.csv  Bom Beach  "), std::string::npos) << t.out;
}

TEST_F(GradeCli, ReportsEqualTheCoresAndNoInputChanges) {
    // Both inputs are read before the run, since comparing them afterwards is the only way to see
    // whether the program wrote to them.
    const std::string sunnyside = readFile("sunnyside.csv");
    const std::string bad = readFile("bad.csv");
    std::filesystem::create_directory("reports");
    const ProgramRun r = run("--freshwater --report-dir reports sunnyside.csv bad.csv");
    EXPECT_EQ(r.status, 1);

    RecordingMessages messages;
    AssessmentApp app;
    app.freshwaterAssessment.mac.dataFileName = "sunnyside.csv";
    // The expected report is built from an import in this process. A result of 1 is what these
    // tests take as success; anything else ends the test, because macReportText would then
    // describe no proper data.
    ASSERT_EQ(app.freshwaterAssessment.importMacData(MacSource::DataFile, messages), 1);
    EXPECT_EQ(readFile("reports/sunnyside.csv.mac.csv"),
              macReportText(app.freshwaterAssessment.mac));
    // A file that was not graded leaves no report behind, not even an empty one.
    EXPECT_FALSE(std::filesystem::exists("reports/bad.csv.mac.csv"));
    EXPECT_EQ(readFile("sunnyside.csv"), sunnyside);
    EXPECT_EQ(readFile("bad.csv"), bad);
}

TEST_F(GradeCli, AReportNeverReplacesAnInputFile) {
    // A report is named after its input with .mac.csv added, so with the folder "." the report of
    // sunnyside.csv would have exactly the name of this copy. The copy is passed as a second
    // input, which is what makes the name forbidden.
    std::filesystem::copy_file("sunnyside.csv", "sunnyside.csv.mac.csv");
    const std::string before = readFile("sunnyside.csv.mac.csv");
    const ProgramRun r = run("--freshwater --report-dir . sunnyside.csv sunnyside.csv.mac.csv");
    // Both files hold gradable data, so the status comes from the report that was not written and
    // not from the grading.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(readFile("sunnyside.csv.mac.csv"), before);
    EXPECT_NE(r.err.find("sunnyside.csv: Report not written: The report "
                         "./sunnyside.csv.mac.csv would replace an input file"),
              std::string::npos)
        << r.err;
}

// Inputs of the same name in different folders would give the same report: the first
// report written stays, and a later one that would replace it is refused.
TEST_F(GradeCli, AReportNeverReplacesAnotherReportOfTheRun) {
    std::filesystem::create_directories("a");
    std::filesystem::create_directories("b");
    std::filesystem::copy_file("sunnyside.csv", "a/x.csv");
    std::filesystem::copy_file("marie.csv", "b/x.csv");
    // The y pair is the counterpart of the x pair: a/y.csv cannot be graded and so claims no
    // report name, which leaves the name free for b/y.csv.
    std::filesystem::copy_file("bad.csv", "a/y.csv");
    std::filesystem::copy_file("marie.csv", "b/y.csv");
    const std::string before = "a report from an earlier run";
    std::filesystem::create_directories("reports");
    // A file left under the report's name by something other than this run must be overwritten.
    // The rule protects inputs and the reports of the current run, not older reports.
    writeFile("reports/x.csv.mac.csv", before);

    RecordingMessages messages;
    AssessmentApp app;
    app.freshwaterAssessment.mac.dataFileName = "a/x.csv";
    ASSERT_EQ(app.freshwaterAssessment.importMacData(MacSource::DataFile, messages), 1);
    // The text of the first report has to be taken now, because the same assessment is used for
    // the next import and will then hold the samples of b/y.csv.
    const std::string reportOfA = macReportText(app.freshwaterAssessment.mac);
    app.freshwaterAssessment.mac.dataFileName = "b/y.csv";
    ASSERT_EQ(app.freshwaterAssessment.importMacData(MacSource::DataFile, messages), 1);
    const std::string reportOfB = macReportText(app.freshwaterAssessment.mac);

    const ProgramRun r =
        run("--freshwater --format csv --report-dir reports a/x.csv b/x.csv "
            "a/y.csv b/y.csv");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(readFile("reports/x.csv.mac.csv"), reportOfA)
        << "a report of an earlier run "
           "is replaced, one of this run is not";
    // a/y.csv was not graded and wrote nothing, so b/y.csv's report has the name to itself.
    EXPECT_EQ(readFile("reports/y.csv.mac.csv"), reportOfB);
    EXPECT_NE(r.err.find("b/x.csv: Report not written: The report reports/x.csv.mac.csv would "
                         "replace the report of a/x.csv\n"),
              std::string::npos)
        << r.err;
    // No message may mention b/y.csv: its report is written without any complaint about the failed
    // file of the same name.
    EXPECT_EQ(r.err.find("b/y.csv"), std::string::npos) << r.err;
    // Refusing a report does not undo the grading; the row still says true, and only the status
    // and the message tell of the refusal.
    EXPECT_NE(r.out.find("\nb/x.csv,true,"), std::string::npos) << "still graded: " << r.out;
}

// Inputs are told from reports by device and inode, not by name: a hard link is the file.
TEST_F(GradeCli, AReportNeverReplacesAnInputUnderAnotherName) {
    std::filesystem::create_directories("reports");
    // With a hard link both names lead to the same data, so writing the report would overwrite
    // sunnyside.csv itself although the paths have nothing in common. The input is also given as
    // ./sunnyside.csv, so comparing names would not find the clash.
    std::filesystem::create_hard_link("sunnyside.csv", "reports/sunnyside.csv.mac.csv");
    const std::string before = readFile("sunnyside.csv");
    const ProgramRun r = run("--freshwater --report-dir reports marie.csv ./sunnyside.csv");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(readFile("sunnyside.csv"), before);
    EXPECT_EQ(readFile("reports/sunnyside.csv.mac.csv"), before);
    EXPECT_NE(r.err.find("./sunnyside.csv: Report not written: The report "
                         "reports/sunnyside.csv.mac.csv would replace an input file"),
              std::string::npos)
        << r.err;
    // The refusal concerns one report. The other input of the same run still gets its own.
    EXPECT_TRUE(std::filesystem::exists("reports/marie.csv.mac.csv"));
}

TEST_F(GradeCli, AMissingReportFolderIsMadeOrRefusedWithTheSystemsReason) {
    // Neither new nor new/reports exists, so the program has to make both levels.
    const ProgramRun made = run("--freshwater --report-dir new/reports sunnyside.csv");
    EXPECT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(made.err, "");
    EXPECT_TRUE(std::filesystem::exists("new/reports/sunnyside.csv.mac.csv"));

    // A plain file stands where a parent folder is needed, so making the folder fails with "Not a
    // directory". The folder is made before any grading, which is why standard output stays empty.
    writeFile("plain", "a file, not a folder");
    const ProgramRun refused = run("--freshwater --report-dir plain/reports sunnyside.csv");
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err,
              "kelpwise-grade: cannot make the report folder plain/reports: Not a directory\n");
    EXPECT_EQ(refused.out, "") << "nothing is graded when no report can be written";
}

TEST_F(GradeCli, CombinedFilesAndEveryFileGradedExitZero) {
    RecordingMessages messages;
    AssessmentApp app;
    app.marineAssessment.mac.dataFileName = "marie.csv";
    ASSERT_EQ(app.marineAssessment.importMacData(MacSource::DataFile, messages), 1);
    // The combined file is saved from an assessment that already holds imported samples, so the
    // import has to come first. The program should then report the same site, samples and
    // percentile from it as from marie.csv.
    ASSERT_TRUE(saveCombinedFile(app.marineAssessment, "marie.all", messages));
    const std::string combined = readFile("marie.all");

    const ProgramRun r = run("--marine --combined --format csv marie.all");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    // The row differs from that of a plain data file in one more field than the environment: sic
    // says that no grade was determined, where a plain data file leaves it empty.
    EXPECT_EQ(
        r.out,
        "file,graded,site,latest_season,samples,hazen_percentile,grade,data_set_extent,"
        "season_1_samples,season_2_samples,season_3_samples,season_4_samples,season_5_samples,"
        "environment,message,p95_low,p95_high,grade_low,grade_high,sic,sfrg,followup\n"
        "marie.all,true,Marie Curtis Park East Beach 31W,2024,483,1000,D," +
            kComplete + ",104,104,105,93,77,marine,,980,1000,D,D,No SIC grade determined,,\n");
    EXPECT_EQ(readFile("marie.all"), combined);
}

TEST_F(GradeCli, TooFewSamplesAreNotGraded) {
    writeFile("few.csv", crlf("Few\n2003,1,1,5,A,S\n"));
    const ProgramRun r = run("--freshwater --format csv few.csv");
    EXPECT_EQ(r.status, 1);
    // The space before the last line feed is part of the message and must stay, here and in the
    // table test that expects the same text.
    EXPECT_EQ(r.err,
              "few.csv: Insufficient Data: Unable to complete due to insufficient data\n"
              "(a minimum set of 20 data points is required) \n");
    EXPECT_NE(r.out.find("few.csv,false,,,,,,"), std::string::npos);
}

// An endless file ends at the line limit with its message; the files after it are graded.
TEST_F(GradeCli, AnEndlessFileIsNotGradedAndTheOthersGoOn) {
    // The device supplies NUL bytes without end and no line feed among them, so its first line
    // never finishes. Without a limit on a line's length the run would not end, so where the
    // device is missing the test is skipped.
    if (!std::filesystem::exists("/dev/zero")) {
        GTEST_SKIP() << "no /dev/zero here";
    }
    const ProgramRun r = run("--freshwater --format csv /dev/zero sunnyside.csv");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("/dev/zero,false,,,,,,"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("sunnyside.csv,true,"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("/dev/zero: Import Failed - Invalid Entry: Line 1 of MAC data file "
                         "/dev/zero is longer than 16777216 characters"),
              std::string::npos)
        << r.err;
}

TEST_F(GradeCli, UsageErrorsExitTwoAndHelpExitsZero) {
    // The cases are, in order: no arguments, no environment, no file, both environments, an
    // unknown format, an unknown option, an option without its value, and standard input named
    // twice. All are found from the command line alone, so the files named here need not exist.
    for (const char* arguments : {"", "sunnyside.csv", "--freshwater", "--freshwater --marine x",
                                  "--freshwater --format xml x", "--freshwater --bogus x",
                                  "--marine --report-dir", "--marine - x -"}) {
        const ProgramRun r = run(arguments);
        EXPECT_EQ(r.status, 2) << arguments;
        EXPECT_NE(r.err.find("usage: kelpwise-grade --freshwater|--marine"), std::string::npos)
            << arguments;
        // The usage text goes to standard error. Output meant for another program stays empty
        // instead of holding something that is no table.
        EXPECT_EQ(r.out, "") << arguments;
    }
    const ProgramRun twice = run("--marine - x -");
    EXPECT_NE(twice.err.find("standard input (-) can be read only once"), std::string::npos);
    const ProgramRun help = run("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Exit status: 0 when every file was graded"), std::string::npos);
    EXPECT_NE(help.out.find("  --version "), std::string::npos);
    // In the second command a file named x does not exist, and the status is still 0: --version
    // answers at once and nothing is graded.
    for (const char* arguments : {"--version", "--marine --version x"}) {
        const ProgramRun version = run(arguments);
        EXPECT_EQ(version.status, 0) << arguments;
        EXPECT_EQ(version.out, std::string{"kelpwise-grade "} + KELPWISE_VERSION + "\n");
        EXPECT_EQ(version.err, "");
    }
}

// "-" reads standard input, a pipe included; its row's file is "-" and its report, if any,
// stdin.mac.csv.
TEST_F(GradeCli, AFileOfADashIsStandardInput) {
    RecordingMessages messages;
    AssessmentApp app;
    app.freshwaterAssessment.mac.dataFileName = "sunnyside.csv";
    ASSERT_EQ(app.freshwaterAssessment.importMacData(MacSource::DataFile, messages), 1);

    const ProgramRun r =
        run("--freshwater --format csv --report-dir reports marie.csv -", "cat sunnyside.csv");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(
        r.out,
        "file,graded,site,latest_season,samples,hazen_percentile,grade,data_set_extent,"
        "season_1_samples,season_2_samples,season_3_samples,season_4_samples,season_5_samples,"
        "environment,message,p95_low,p95_high,grade_low,grade_high,sic,sfrg,followup\n"
        "marie.csv,true,Marie Curtis Park East Beach 31W,2024,483,1000,D," +
            kComplete +
            ",104,104,105,93,77,freshwater,,980,1000,D,D,,,\n"
            "-,true,Sunnyside Beach 18W,2024,502,1000,D," +
            kComplete + ",110,105,105,105,77,freshwater,,840,1000,D,D,,,\n");
    EXPECT_EQ(readFile("reports/stdin.mac.csv"), macReportText(app.freshwaterAssessment.mac));

    // Standard input is an input like any other: its report does not replace it.
    std::filesystem::copy_file("sunnyside.csv", "stdin.mac.csv");
    // The shell opens stdin.mac.csv as standard input here, so unlike a pipe it is a real file,
    // and the report of "-" in this folder would have that very name. The program has to notice it
    // although the file's name is nowhere among its arguments.
    const ProgramRun same = run("--freshwater --report-dir . - <stdin.mac.csv");
    EXPECT_EQ(same.status, 1);
    EXPECT_EQ(readFile("stdin.mac.csv"), readFile("sunnyside.csv"));
    EXPECT_NE(same.err.find("-: Report not written: The report ./stdin.mac.csv would replace an "
                            "input file"),
              std::string::npos)
        << same.err;
}

// The same samples as a data file.
std::string dataFileRows(const std::string& site, int days, int scale = 1) {
    // The count is the day times scale: 3 days with scale 20 give 20, 40 and 60. The dates are in
    // February 2010, so days may be at most 28. A site name with a comma would be cut at the comma
    // when the file is read.
    std::string data = site + "\nyear,month,day,count,method,depth\n";
    for (int day = 1; day <= days; ++day) {
        data += "2010,2," + std::to_string(day) + "," + std::to_string(day * scale) + ",A,S\n";
    }
    return data;
}

// Quoted text from a table reaches standard error as escapes, never as lines of its own, and a
// site's name is cut in front of its messages as an entry is.
TEST_F(GradeCli, TableTextCannotForgeOrFloodMessages) {
    // The quoted field holds a line break, which CSV allows, and its second part imitates a
    // message of the program about another file. Written out as it is, that part would start a
    // line of its own on standard error.
    writeFile("forged.csv",
              "Beach,Sample Date,E. coli\nNorth,2010-02-01,\"5\nfake.csv: Grade A: "
              "everything is fine\x1b[2J\"\n");
    const ProgramRun forged = run("--freshwater forged.csv");
    EXPECT_EQ(forged.status, 1);
    for (const std::string& line : linesOf(forged.err)) {
        EXPECT_FALSE(line.starts_with("fake.csv")) << forged.err;
    }
    // The line break appears as \x0a, so the entry stays inside the message that quotes it.
    EXPECT_NE(forged.err.find("5\\x0afake.csv: Grade A: everything is fine\\x1b[2J"),
              std::string::npos)
        << forged.err;

    // Three samples are too few to grade, so a message about the site is certain, and it has the
    // name in front of it. A million characters must come out as fewer than 1000 bytes of message
    // in all. The failure texts are cut to 200 bytes for the same reason.
    const std::string longName(1'000'000, 'N');
    writeFile("long.csv", "Beach,Sample Date,E. coli\n" + tableRows(longName, 3));
    const ProgramRun flooded = run("--freshwater long.csv");
    EXPECT_EQ(flooded.status, 1);
    EXPECT_NE(flooded.err.find("long.csv [NNNN"), std::string::npos) << flooded.err.substr(0, 200);
    EXPECT_LT(flooded.err.size(), 1000U);
}

// A table's sites are rows of their own, in the order each first appears, graded as the same
// samples in data files are; a site with too few samples is named in its row and message.
TEST_F(GradeCli, EverySiteOfATableIsARowGradedAsADataFile) {
    // North comes in two separate blocks of 10 and 15 rows. Neither reaches 20 samples alone, so
    // the site can be graded only if the blocks are joined into 25. South, Pier needs quotes for
    // its comma, and Tiny is there to fail.
    writeFile("table.csv", "Beach,Sample Date,E. coli (cfu/100ml)\n" + tableRows("North", 10) +
                               tableRows("\"South, Pier\"", 28, 20) + tableRows("North", 15, 3) +
                               tableRows("Tiny", 3));
    // Built by hand because the two blocks use different factors on the same days: days 1 to 10
    // occur twice, once with the day as the count and once with three times the day.
    std::string north = "North\nyear,month,day,count,method,depth\n";
    for (int day = 1; day <= 10; ++day) {
        north += "2010,2," + std::to_string(day) + "," + std::to_string(day) + ",A,S\n";
    }
    for (int day = 1; day <= 15; ++day) {
        north += "2010,2," + std::to_string(day) + "," + std::to_string(day * 3) + ",A,S\n";
    }
    writeFile("north.csv", north);
    // In a data file the name ends at the first comma, so this site is just South. The site column
    // is therefore checked against names and left out of the comparison with the table's rows.
    writeFile("south.csv", dataFileRows("South", 28, 20));

    const ProgramRun asData = run("--freshwater --format csv north.csv south.csv");
    const ProgramRun asTable = run("--freshwater --format csv table.csv");
    EXPECT_EQ(asTable.status, 1) << "Tiny is not graded";
    const std::vector<std::vector<std::string>> data = csvRecords(asData.out);
    const std::vector<std::vector<std::string>> table = csvRecords(asTable.out);
    ASSERT_EQ(data.size(), 3U) << asData.out;
    ASSERT_EQ(table.size(), 4U) << asTable.out;
    // A table adds no columns of its own: the header is the same whichever kind of file is read.
    EXPECT_EQ(table[0], data[0]);
    const std::vector<std::string> names{"North", "South, Pier"};
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(table[i + 1][0], "table.csv");
        EXPECT_EQ(table[i + 1][2], names[i]);
        // Every column after the site: season, samples, percentile, grade, extent and the
        // seasons' counts.
        EXPECT_EQ(std::vector<std::string>(table[i + 1].begin() + 3, table[i + 1].end()),
                  std::vector<std::string>(data[i + 1].begin() + 3, data[i + 1].end()))
            << names[i];
    }
    const std::string tooFew =
        "Insufficient Data: Unable to complete due to insufficient data\n(a minimum set of 20 "
        "data points is required) ";
    // The row names the site although it was not graded, unlike that of a file that fails as a
    // whole, where the site is empty.
    EXPECT_EQ(table[3], (std::vector<std::string>{
                            "table.csv", "false",      "Tiny", "", "", "", "", "", "", "", "", "",
                            "",          "freshwater", tooFew, "", "", "", "", "", "", ""}));
    // The site stands in brackets after the file because one file can now give several messages.
    // North and South, Pier have none.
    EXPECT_EQ(asTable.err,
              "table.csv [Tiny]: Insufficient Data: Unable to complete due to "
              "insufficient data\n(a minimum set of 20 data points is required) \n");

    // The same rows in json, and in the table for people.
    const ProgramRun json = run("--freshwater --format json table.csv");
    StrictJsonReader reader;
    const std::optional<JsonValue> rows = reader.read(json.out);
    ASSERT_TRUE(rows) << reader.error();
    ASSERT_EQ(rows->items.size(), 3U);
    EXPECT_EQ(rows->items[1].at("site").text, "South, Pier");
    EXPECT_EQ(rows->items[1].at("samples").number, 28);
    const JsonValue& seasons = rows->items[1].at("season_samples");
    ASSERT_EQ(seasons.items.size(), 5U);
    EXPECT_EQ(seasons.items[0].number, 28);
    EXPECT_EQ(seasons.items[1].number, 0);
    EXPECT_EQ(rows->items[2].at("site").text, "Tiny");
    // A site without a grade has null here and not an array of zeros, so a reader must check the
    // kind before going through the seasons.
    EXPECT_EQ(rows->items[2].at("season_samples").kind, JsonValue::Kind::Null);
    const ProgramRun people = run("--freshwater table.csv");
    EXPECT_EQ(linesOf(people.out).size(), 4U) << people.out;
    EXPECT_NE(people.out.find("table.csv  South, Pier"), std::string::npos) << people.out;
}

// One bad row of a 50-site table fails its own site: that site's row says not graded and its
// message names the file, site, line and entry; the 49 others grade as they do without the
// row; exit status 1. A row whose site cannot be told still stops the whole table.
TEST_F(GradeCli, ABadRowOfAFiftySiteTableFailsOnlyItsSite) {
    // The outer loop is over days, so the sites alternate from row to row and each day is a block
    // of 50 rows. 20 days give every site exactly the minimum of 20 samples.
    std::string good = "Beach,Sample Date,E. coli (MPN/100 mL)\n";
    for (int day = 1; day <= 20; ++day) {
        for (int site = 0; site < 50; ++site) {
            good += "Site " + std::to_string(site) + ",2010-02-" + (day < 10 ? "0" : "") +
                    std::to_string(day) + "," + std::to_string(day * (site + 1)) + "\n";
        }
    }
    // Line 502: past the first 500 rows, Site 17's bad result.
    std::string bad = good;
    const std::size_t at = [&] {
        std::size_t end = 0;
        for (int line = 0; line < 501; ++line) {
            end = bad.find('\n', end) + 1;
        }
        return end;
    }();
    // The inserted row is an extra one, so Site 17 still has its 20 good samples. That it is not
    // graded is due to the bad entry and not to a shortage.
    bad.insert(at, "Site 17,2010-02-11,12..5\n");
    writeFile("good.csv", good);
    writeFile("table.csv", bad);

    const ProgramRun withoutRow = run("--freshwater --format csv good.csv");
    const ProgramRun r = run("--freshwater --format csv table.csv");
    EXPECT_EQ(withoutRow.status, 0) << withoutRow.err;
    EXPECT_EQ(r.status, 1);
    const std::vector<std::vector<std::string>> expected = csvRecords(withoutRow.out);
    const std::vector<std::vector<std::string>> rows = csvRecords(r.out);
    ASSERT_EQ(rows.size(), 51U) << r.out << r.err;
    ASSERT_EQ(expected.size(), 51U) << withoutRow.out;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        // Rows keep the order in which the sites first appear, Site 0 to Site 49, with the header
        // before them, so row i belongs to Site i - 1.
        ASSERT_EQ(rows[i][2], "Site " + std::to_string(i - 1));
        if (i - 1 == 17) {
            EXPECT_EQ(rows[i][1], "false");
            EXPECT_EQ(rows[i][6], "") << "no grade";
        } else {
            EXPECT_EQ(rows[i][1], "true") << rows[i][2];
            // The file name is the one field that may differ between the two runs, so it is set
            // before whole rows are compared.
            std::vector<std::string> same = expected[i];
            same[0] = "table.csv";
            EXPECT_EQ(rows[i], same) << rows[i][2];
        }
    }
    EXPECT_EQ(r.err,
              "table.csv [Site 17]: Import Failed - Invalid Entry: Invalid count on line 502 of "
              "table.csv\nSite: Site 17\nColumn: E. coli (MPN/100 mL)\nEntry: "
              "'12..5'\nImporting of this site aborted; the table's other sites are read.\n");

    // A bad row with a field too few: its entries stand under the wrong columns, no site can
    // be told, and the table is not graded.
    bad.insert(at, "2010-02-12,7\n");
    writeFile("broken.csv", bad);
    const ProgramRun broken = run("--freshwater --format csv broken.csv");
    EXPECT_EQ(broken.status, 1);
    const std::vector<std::vector<std::string>> brokenRows = csvRecords(broken.out);
    ASSERT_EQ(brokenRows.size(), 2U) << broken.out;
    EXPECT_EQ(brokenRows[1][1], "false");
    EXPECT_EQ(brokenRows[1][2], "");
    EXPECT_EQ(broken.err,
              "broken.csv: Import Failed - Invalid Date Entry: Invalid date on line 502 of "
              "broken.csv\nThe row has fewer fields than the header: which site it is cannot be "
              "told.\nColumn: Sample Date\nEntry: '7'\nImporting of the table aborted.\n");
}

// Per-season counts show a thin season: seasons without samples are 0.
TEST_F(GradeCli, TheSeasonsSampleCountsLatestFirst) {
    std::string data = "Gaps\nyear,month,day,count,method,depth\n";
    // The latest season is 2010. The samples of November 2008 belong to 2009, as November and
    // December count towards the next year. Seasons 2008 and 2007 have none, and the single sample
    // of March 2006 is in the fifth season: 12, 12, 0, 0, 1.
    for (int day = 1; day <= 12; ++day) {
        data += "2010,2," + std::to_string(day) + ",5,A,S\n";
        data += "2008,11," + std::to_string(day) + ",5,A,S\n";  // season 2009
    }
    data += "2006,3,1,5,A,S\n";
    writeFile("gaps.csv", data);
    const ProgramRun r = run("--freshwater --format csv gaps.csv");
    const std::vector<std::vector<std::string>> rows = csvRecords(r.out);
    ASSERT_EQ(rows.size(), 2U) << r.out;
    EXPECT_EQ(std::vector<std::string>(rows[1].begin() + 8, rows[1].begin() + 13),
              (std::vector<std::string>{"12", "12", "0", "0", "1"}));
}

// Each site's report is named after the file and the site, safe for any name and never the
// same as another's, and imports again as the data file of that site's samples.
TEST_F(GradeCli, ATablesSitesReportsImportAgainAsData) {
    std::filesystem::create_directory("in");
    // A/B and A?B both become A_B once the unsuitable character is replaced, so they compete for
    // one report name. The third site contains A_B itself but has its own name, which stays as it
    // is.
    writeFile("in/t.csv", "Site,Date,Count\n" + tableRows("A/B", 20) + tableRows("A?B", 21, 2) +
                              tableRows("t.A_B", 22, 3));
    // An input where the first site's report would go: that name is taken.
    writeFile("t.csv.A_B.mac.csv", "not a report");
    const ProgramRun r = run("--freshwater --format csv --report-dir . in/t.csv t.csv.A_B.mac.csv");
    EXPECT_EQ(r.status, 1) << "the input named like a report holds no data";
    EXPECT_EQ(readFile("t.csv.A_B.mac.csv"), "not a report");
    // The plain name t.csv.A_B.mac.csv belongs to an input, so the first site gets -2 and the
    // second -3, numbered in the order of the sites. The report is named after t.csv without its
    // folder.
    const std::vector<std::pair<std::string, std::string>> reports{
        {"t.csv.A_B-2.mac.csv", "A/B"},
        {"t.csv.A_B-3.mac.csv", "A?B"},
        {"t.csv.t.A_B.mac.csv", "t.A_B"}};
    // These two lists run parallel to reports and repeat the numbers given to tableRows above. A
    // change in one place needs the same change in the other.
    const std::vector<int> scales{1, 2, 3};
    const std::vector<int> days{20, 21, 22};
    for (std::size_t i = 0; i < reports.size(); ++i) {
        const auto& [name, site] = reports[i];
        ASSERT_TRUE(std::filesystem::exists(name)) << name << "\n" << r.err;
        RecordingMessages messages;
        AssessmentApp again;
        again.freshwaterAssessment.mac.dataFileName = name;
        ASSERT_EQ(again.freshwaterAssessment.importMacData(MacSource::DataFile, messages), 1);
        // The name inside the report is the original one with its slash or question mark; only the
        // name of the file was changed.
        EXPECT_EQ(again.freshwaterAssessment.mac.siteName, site);
        // The report equals the report of the same samples from a data file.
        writeFile("same.csv", dataFileRows(site, days[i], scales[i]));
        AssessmentApp data;
        data.freshwaterAssessment.mac.dataFileName = "same.csv";
        ASSERT_EQ(data.freshwaterAssessment.importMacData(MacSource::DataFile, messages), 1);
        EXPECT_EQ(readFile(name), macReportText(data.freshwaterAssessment.mac)) << name;
    }
}

// Dates that read either way are day first unless asked: --month-first reads them the other
// way, and an ISO date is the same either way.
TEST_F(GradeCli, MonthFirstOnlyWhenAsked) {
    // The days stop at 12 so that each date is valid in both readings; 13/11/2010 would be valid
    // in only one of them and settle the question by itself.
    std::string table = "Date,Count\n";
    for (int day = 1; day <= 12; ++day) {
        // Day first: 12 samples in 2010-11 (season 2011) and 12 in 2010-10 (season 2010).
        table += std::to_string(day) + "/11/2010,5\n" + std::to_string(day) + "/10/2010,5\n";
    }
    writeFile("dates.csv", table);
    const ProgramRun dayFirst = run("--freshwater --format csv dates.csv");
    const ProgramRun monthFirst = run("--freshwater --format csv --month-first dates.csv");
    const std::vector<std::vector<std::string>> d = csvRecords(dayFirst.out);
    const std::vector<std::vector<std::string>> m = csvRecords(monthFirst.out);
    ASSERT_EQ(d.size(), 2U) << dayFirst.out << dayFirst.err;
    ASSERT_EQ(m.size(), 2U) << monthFirst.out << monthFirst.err;
    // The table has no site column, so the site is named after the file without its extension.
    EXPECT_EQ(d[1][2], "dates");
    EXPECT_EQ(d[1][3], "2011");
    EXPECT_EQ(std::vector<std::string>(d[1].begin() + 8, d[1].begin() + 13),
              (std::vector<std::string>{"12", "12", "0", "0", "0"}));
    // Month first: January to December 2010, November and December in season 2011.
    EXPECT_EQ(m[1][3], "2011");
    // Read month first, the 24 samples are two in each month of 2010. November and December give 4
    // for season 2011, and the ten months before them give 20 for season 2010.
    EXPECT_EQ(std::vector<std::string>(m[1].begin() + 8, m[1].begin() + 13),
              (std::vector<std::string>{"4", "20", "0", "0", "0"}));
}

// Many files, graded on several threads: rows and messages in argument order all the same.
TEST_F(GradeCli, ManyFilesInArgumentOrder) {
    std::string arguments = "--freshwater --format csv";
    std::string expectedErr;
    std::vector<std::string> expectedSites;
    for (int i = 0; i < 60; ++i) {
        const std::string name = "f" + std::to_string(i) + ".csv";
        arguments += " " + name;
        // This test comes before the one for tables, so a number that meets both conditions is a
        // broken file: 10 leaves 3 when divided by 7 and is also a multiple of 5. The failed row
        // has no site, hence the empty entry.
        if (i % 7 == 3) {
            writeFile(name, "Broken " + std::to_string(i) +
                                "\nyear,month,day,count,method,depth\n2010,2,1,x,A,S\n");
            expectedErr += name +
                           ": Import Failed - Invalid Entry: Invalid Escherichia Coli "
                           "value entered on dataline 1\n'x' - Entry Invalid! Importing "
                           "of datafile aborted.\n";
            expectedSites.emplace_back("");
        } else if (i % 5 == 0) {
            // A table adds two rows to the output, so the row number is not the file number, and a
            // list of the expected sites is needed.
            writeFile(name, "Site,Date,Count\n" + tableRows("T" + std::to_string(i) + "a", 20) +
                                tableRows("T" + std::to_string(i) + "b", 20));
            expectedSites.push_back("T" + std::to_string(i) + "a");
            expectedSites.push_back("T" + std::to_string(i) + "b");
        } else {
            // The numbers of samples vary from 20 to 27, so the files differ in length but are all
            // large enough to be graded.
            writeFile(name, dataFileRows("Site " + std::to_string(i), 20 + i % 8));
            expectedSites.push_back("Site " + std::to_string(i));
        }
    }
    const ProgramRun r = run(arguments);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, expectedErr);
    const std::vector<std::vector<std::string>> rows = csvRecords(r.out);
    ASSERT_EQ(rows.size(), expectedSites.size() + 1);
    for (std::size_t i = 0; i < expectedSites.size(); ++i) {
        EXPECT_EQ(rows[i + 1][2], expectedSites[i]) << i;
    }
}

// Graded alone, a large file's import checks its lines on threads of its own; graded beside
// other files, which take the processors, on the grading thread alone. Either way each file
// gives the same rows and messages: a data file cut into several runs, one whose bad line
// comes late, and a table of interleaved sites with a late bad row of one site.
TEST_F(GradeCli, AFileGradesTheSameAloneAndBesideOtherFiles) {
    std::string data = "Long Beach,,,,,\nyear,month,day,count,method,depth\n";
    std::string table = "Site,Sample Date,E. coli\n";
    for (int i = 0; i < 90000; ++i) {
        // The remainders keep each date valid: the years are 2016 to 2024, the months 1 to 12, and
        // days up to 28 exist in every month.
        const std::string year = std::to_string(2016 + i % 9);
        const std::string month = std::to_string(1 + i % 12);
        const std::string day = std::to_string(1 + i % 28);
        const std::string count = std::to_string(i * 7 % 1000);
        data += year + "," + month + "," + day + "," + count + ",A,S\n";
        table += "Beach " + std::to_string(i % 37) + "," + year + "-" +
                 (month.size() < 2 ? "0" : "") + month + "-" + (day.size() < 2 ? "0" : "") + day +
                 "," + count + "\n";
        if (i == 85000) {
            table += "Beach 5,2020-02-30,10\n";  // no such day: Beach 5 alone is not graded
        }
    }
    writeFile("long.csv", crlf(data));
    // The bad line follows 90000 good ones and is therefore dataline 90001. A good line after it
    // makes sure that the bad one is not simply the end of the file.
    writeFile("late-bad.csv", crlf(data + "2020,1,1,x,A,S\n" + "2020,1,2,5,A,S\n"));
    writeFile("table.csv", crlf(table));
    const std::vector<std::string> files{"long.csv", "late-bad.csv", "table.csv", "sunnyside.csv",
                                         "bad.csv"};
    std::string expectedOut;
    std::string expectedErr;
    int expectedStatus = 0;
    for (const std::string& file : files) {
        const ProgramRun alone = run("--freshwater --format csv " + file);
        const std::size_t header = alone.out.find('\n') + 1;
        // The header is kept from the first file and removed from the others, so the joined text
        // is what one run over all the files should print.
        expectedOut += expectedOut.empty() ? alone.out : alone.out.substr(header);
        expectedErr += alone.err;
        // One run over several files ends with the worst of their statuses, which is 1 here.
        expectedStatus = std::max(expectedStatus, alone.status);
    }
    // The files are what they are meant to be: graded, not graded, and a site not graded.
    EXPECT_NE(expectedErr.find("late-bad.csv: Import Failed"), std::string::npos) << expectedErr;
    EXPECT_NE(expectedErr.find("dataline 90001"), std::string::npos) << expectedErr;
    EXPECT_NE(expectedErr.find("Beach 5"), std::string::npos) << expectedErr;
    // The header, two rows for the two long data files, 37 for the sites of the table, and two for
    // sunnyside.csv and bad.csv make 42. The failed files and the failed site have rows too.
    ASSERT_EQ(csvRecords(expectedOut).size(), 1 + 2 + 37 + 2);
    // Four times over: more files than the grader grades at once, so that every import is
    // left no processor of its own.
    std::string together = "--freshwater --format csv";
    std::string body;
    for (int round = 0; round < 4; ++round) {
        for (const std::string& file : files) {
            together += " " + file;
        }
        body += expectedOut.substr(expectedOut.find('\n') + 1);
    }
    const ProgramRun r = run(together);
    EXPECT_EQ(r.status, expectedStatus);
    EXPECT_EQ(r.err, expectedErr + expectedErr + expectedErr + expectedErr);
    // The expected output is one header and then the four rounds of rows, byte for byte, so a
    // different order or a lost row would show.
    EXPECT_EQ(r.out, expectedOut.substr(0, expectedOut.find('\n') + 1) + body);
}

// ---- Which column of a table is which, and the rows of a long export ----

// `days` rows of February 2010, each made of the day's number and date by `row`.
template <typename Row>
std::string rowsOf(int days, Row row) {
    // The row function may return text with a line feed inside, which gives two records for one
    // day; only the last line end is added here. Days may be at most 28, the length of February
    // 2010.
    std::string rows;
    for (int day = 1; day <= days; ++day) {
        rows +=
            row(day, std::string{"2010-02-"} + (day < 10 ? "0" : "") + std::to_string(day)) + "\n";
    }
    return rows;
}

// A count column beside the E. coli column is never the count: freshwater grades the E. coli
// counts (a D beach, not the A of its 1s); marine grades neither on a guess, and says how to
// choose.
TEST_F(GradeCli, ASampleCountBesideTheIndicatorIsNeverGraded) {
    // The two columns lead to opposite grades: the sample counts are all 1, while the E. coli
    // values run from 601 to 624. The grade alone therefore tells which column was read.
    writeFile("counts.csv", "Beach,Date,Sample Count,E. coli (MPN/100 mL)\n" +
                                rowsOf(24, [](int day, const std::string& date) {
                                    return "Weir," + date + ",1," + std::to_string(600 + day);
                                }));
    const ProgramRun fresh = run("--freshwater --format csv counts.csv");
    EXPECT_EQ(fresh.status, 0) << fresh.err;
    const std::vector<std::vector<std::string>> rows = csvRecords(fresh.out);
    ASSERT_EQ(rows.size(), 2U) << fresh.out;
    EXPECT_EQ(rows[1][6], "D");

    const ProgramRun marine = run("--marine --format csv counts.csv");
    EXPECT_EQ(marine.status, 1);
    EXPECT_NE(marine.err.find("counts.csv: Import Failed - Columns Not Clear: More than one "
                              "column of counts.csv could be the count: \"Sample Count\" "
                              "(column 3), \"E. coli (MPN/100 mL)\" (column 4)."),
              std::string::npos)
        << marine.err;
    EXPECT_NE(marine.err.find("--count-column NAME or NUMBER"), std::string::npos);
    // The column can be given by its number, counted from 1, or by its heading without regard to
    // upper and lower case, and the value may follow a space or an equals sign.
    for (const char* choice :
         {"--count-column 4", "--count-column 'e. coli (mpn/100 ml)'", "--count-column=4"}) {
        const ProgramRun chosen =
            run(std::string{"--marine --format csv "} + choice + " counts.csv");
        EXPECT_EQ(chosen.status, 0) << choice << chosen.err;
        EXPECT_EQ(csvRecords(chosen.out).at(1).at(6), "D") << choice;
    }
    const ProgramRun ones = run("--marine --format csv --count-column 'Sample Count' counts.csv");
    EXPECT_EQ(csvRecords(ones.out).at(1).at(6), "A") << "what was asked for";
}

TEST_F(GradeCli, ALocationTypeNeverMergesTheSites) {
    // Both sites have the type Lake. If that column were taken for the site, there would be one
    // row with 40 samples in place of two rows with 20 each.
    writeFile("sites.csv", "Location Type,Site Name,Date,Result\n" +
                               rowsOf(20, [](int day, const std::string& date) {
                                   return "Lake,Weir," + date + "," + std::to_string(day) +
                                          "\nLake,Pier," + date + "," + std::to_string(day * 40);
                               }));
    const ProgramRun r = run("--freshwater --format csv sites.csv");
    EXPECT_EQ(r.status, 0) << r.err;
    const std::vector<std::vector<std::string>> rows = csvRecords(r.out);
    ASSERT_EQ(rows.size(), 3U) << r.out;
    EXPECT_EQ(rows[1][2], "Weir");
    EXPECT_EQ(rows[2][2], "Pier");
    EXPECT_EQ(rows[1][4], "20");
}

TEST_F(GradeCli, TheSampleDateIsNeverTheDayTheTableWasUpdated) {
    // The update date is the same in every row and lies in 2024, so a latest season of 2024 would
    // show that the wrong column was read.
    writeFile("updated.csv", "Beach,Last Updated,Sample Date,E. coli\n" +
                                 rowsOf(20, [](int day, const std::string& date) {
                                     return "Weir,2024-09-30," + date + "," + std::to_string(day);
                                 }));
    const ProgramRun r = run("--freshwater --format csv updated.csv");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(csvRecords(r.out).at(1).at(3), "2010") << r.out;
}

// CENTRO in three cities is three sites, each named with its city.
TEST_F(GradeCli, SitesOfOneNameInThreeCitiesAreThreeSites) {
    std::string table = "City,Beach,Date,Enterococcus\n";
    // The beach and the dates are the same in all three cities. Joined by beach alone they would
    // make one site of 60 samples, and nothing in its row would look wrong.
    for (const char* city : {"ITANHA\xC3\x89M", "SANTOS", "UBATUBA"}) {
        table += rowsOf(20, [&](int day, const std::string& date) {
            return std::string{city} + ",CENTRO," + date + "," + std::to_string(day);
        });
    }
    writeFile("beaches.csv", table);
    const ProgramRun r = run("--marine --format csv beaches.csv");
    EXPECT_EQ(r.status, 0) << r.err;
    const std::vector<std::vector<std::string>> rows = csvRecords(r.out);
    ASSERT_EQ(rows.size(), 4U) << r.out;
    EXPECT_EQ(rows[1][2], "CENTRO (ITANHA\xC3\x89M)");
    EXPECT_EQ(rows[2][2], "CENTRO (SANTOS)");
    EXPECT_EQ(rows[3][2], "CENTRO (UBATUBA)");
    EXPECT_EQ(rows[1][4], "20");
}

// E. coli and Enterococci rows in one export: each environment grades its own indicator, and
// the rows left out are said on standard error, which is no failure.
TEST_F(GradeCli, ALongExportIsGradedOnTheEnvironmentsIndicatorOnly) {
    // Each day gives two records of the same site and date, E. coli from 1 to 22 and Enterococcus
    // from 601 to 622, so a mix of the two would change both the count and the grade. The last
    // row, with NA, adds no sample.
    writeFile("long.csv", "Site,ActivityStartDate,CharacteristicName,ResultMeasureValue\n" +
                              rowsOf(22,
                                     [](int day, const std::string& date) {
                                         return "Weir," + date + ",Escherichia coli," +
                                                std::to_string(day) + "\nWeir," + date +
                                                ",Enterococcus," + std::to_string(600 + day);
                                     }) +
                              "Weir,2010-02-23,Escherichia coli,NA\n");
    const ProgramRun fresh = run("--freshwater --format csv long.csv");
    EXPECT_EQ(fresh.status, 0) << fresh.err;
    std::vector<std::vector<std::string>> rows = csvRecords(fresh.out);
    ASSERT_EQ(rows.size(), 2U) << fresh.out;
    EXPECT_EQ(rows[1][4], "22");
    EXPECT_EQ(rows[1][6], "A");
    // The 23 rows are the 22 of the other indicator and the one without a result. The message
    // appears although the site is graded, so text on standard error does not by itself mean
    // failure; the status does.
    EXPECT_EQ(fresh.err,
              "long.csv [Weir]: Rows Left Out: 23 rows left out of the grade: 22 rows of "
              "parameters other than E. coli (Enterococcus); 1 row without a result (a visit "
              "without a sample). The grade is made from the other rows.\n");
    const ProgramRun marine = run("--marine --format csv long.csv");
    EXPECT_EQ(marine.status, 0) << marine.err;
    rows = csvRecords(marine.out);
    EXPECT_EQ(rows.at(1).at(4), "22");
    EXPECT_EQ(rows.at(1).at(6), "D");

    // Here no row at all holds the wanted indicator. Leaving out all the rows is a failure, and
    // the message names what the column holds instead.
    writeFile("other.csv",
              "Site,Date,Parameter,Result\n" + rowsOf(20, [](int day, const std::string& date) {
                  return "Weir," + date + ",Total Coliform," + std::to_string(day);
              }));
    const ProgramRun none = run("--freshwater --format csv other.csv");
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.err.find("No E. coli rows in other.csv: its parameter column \"Parameter\" "
                            "holds \"Total Coliform\"."),
              std::string::npos)
        << none.err;
}

TEST_F(GradeCli, AUnitThatIsNoCountPer100MlIsNotGraded) {
    writeFile("units.csv",
              "Site,Date,Result,Unit\n" + rowsOf(20, [](int day, const std::string& date) {
                  return "Weir," + date + "," + std::to_string(day) +
                         (day == 7 ? ",mg/L" : ",cfu/100ml");
              }));
    const ProgramRun r = run("--freshwater --format csv units.csv");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Invalid unit on line 8 of units.csv\nSite: Weir\nColumn: Unit\nEntry: "
                         "'mg/L'"),
              std::string::npos)
        << r.err;
}

TEST_F(GradeCli, ColumnOptionsTakeANameOrNumberOnce) {
    writeFile("t.csv", "Site,Date,Count\n" + tableRows("Weir", 20));
    // An option without a value, with an empty value or given twice is wrong whatever the table
    // holds, so the status is 2.
    for (const char* arguments :
         {"--freshwater --count-column", "--freshwater --site-column= t.csv",
          "--freshwater --date-column 2 --date-column 2 t.csv"}) {
        const ProgramRun r = run(arguments);
        EXPECT_EQ(r.status, 2) << arguments;
        EXPECT_NE(r.err.find("usage: kelpwise-grade"), std::string::npos) << arguments;
    }
    // The number 9 is well formed and proves wrong only against a table of three columns, so this
    // counts as a failed file with status 1 and not as wrong usage.
    const ProgramRun far = run("--freshwater --count-column 9 t.csv");
    EXPECT_EQ(far.status, 1);
    EXPECT_NE(far.err.find("--count-column 9: the table has columns 1 to 3"), std::string::npos)
        << far.err;
    const ProgramRun named =
        run("--freshwater --format csv --site-column Site --date-column 2 t.csv");
    EXPECT_EQ(named.status, 0) << named.err;
    const ProgramRun help = run("--help");
    for (const char* part :
         {"--site-column COLUMN", "--date-column COLUMN", "--count-column COLUMN",
          "never graded on a guess", "parameter column"}) {
        EXPECT_NE(help.out.find(part), std::string::npos) << part;
    }
}

}  // namespace
}  // namespace kelpwise
