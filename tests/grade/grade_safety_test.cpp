// The grader's command line never gives a grade it was not asked for in silence: the
// environment of a combined file, a strict option parser, standard input read once, output
// that cannot be written, and csv that a spreadsheet opens as text.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "../core/temp_folder.h"
#include "grade_run.h"
#include "output_readers.h"

namespace kelpwise {
namespace {

using testing::csvRecords;
using testing::JsonValue;
using testing::ProgramRun;
using testing::runGrader;
using testing::StrictJsonReader;
using testing::tableRows;

const std::string kHeader =
    "file,graded,site,latest_season,samples,hazen_percentile,grade,data_set_extent,"
    "season_1_samples,season_2_samples,season_3_samples,season_4_samples,season_5_samples,"
    "environment,message,p95_low,p95_high,grade_low,grade_high,sic,sfrg,followup";
const std::string kComplete = "Complete Data Set (5 years with at least 100 samples)";
const std::string kInsufficient =
    "Insufficient Data: Unable to complete due to insufficient data\n(a minimum set of 20 data "
    "points is required) ";

class GradeSafety : public testing::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        const std::filesystem::path examples{KELPWISE_EXAMPLES};
        std::filesystem::copy(examples, "examples");
        std::filesystem::copy_file(examples / "marine-harbour-bay-assessment.all", "bay.all");
        std::filesystem::copy_file(examples / "freshwater-sunnyside-assessment.fws",
                                   "sunnyside.fws");
        std::filesystem::copy_file(dataFile("sunnyside-beach-18W.csv"), "sunnyside.csv");
    }

    // The csv record of the one row of `out`, checked to be under the header.
    static std::vector<std::string> onlyRow(const ProgramRun& r) {
        const std::vector<std::vector<std::string>> records = csvRecords(r.out);
        EXPECT_EQ(records.size(), 2U) << r.out << r.err;
        if (records.size() != 2U) {
            return {};
        }
        EXPECT_EQ(records[0].size(), records[1].size()) << r.out;
        return records[1];
    }
};

// A combined file is graded in the environment its extension names; a given environment
// that disagrees is that file's error, never a grade with the other thresholds.
TEST_F(GradeSafety, ACombinedFileIsGradedInItsOwnEnvironment) {
    std::filesystem::copy_file("bay.all", "bay.txt");
    const std::string bayB = "bay.all,true,Harbour Bay (made-up example),2024,100,113,B," +
                             kComplete + ",20,20,20,20,20,marine,,96,149,B,B,Low,Good,\n";
    const std::string sunnysideD =
        "sunnyside.fws,true,Sunnyside Beach 18W,2024,502,1000,D," + kComplete +
        ",110,105,105,105,77,freshwater,,840,1000,D,D,Very Low,Followup,Fair and Poor\n";
    const std::string unnamed =
        " has no .fws (freshwater) or .all (marine) extension; give --freshwater or --marine";
    struct Case {
        std::string arguments;
        std::string input;  // piped to standard input
        int status;
        std::string out;  // the rows after the header
        std::string err;
    };
    const std::vector<Case> cases{
        {"--combined bay.all sunnyside.fws", "", 0, bayB + sunnysideD, ""},
        {"--marine --combined bay.all", "", 0, bayB, ""},
        {"--freshwater --combined sunnyside.fws", "", 0, sunnysideD, ""},
        {"--freshwater --combined bay.all sunnyside.fws", "", 1,
         "bay.all,false,,,,,,,,,,,,,Wrong environment: bay.all is a marine assessment; "
         "--freshwater was given,,,,,,,\n" +
             sunnysideD,
         "bay.all: Wrong environment: bay.all is a marine assessment; --freshwater was given\n"},
        {"--marine --combined sunnyside.fws", "", 1,
         "sunnyside.fws,false,,,,,,,,,,,,,Wrong environment: sunnyside.fws is a freshwater "
         "assessment; --marine was given,,,,,,,\n",
         "sunnyside.fws: Wrong environment: sunnyside.fws is a freshwater assessment; --marine "
         "was given\n"},
        {"--combined bay.txt", "", 1,
         "bay.txt,false,,,,,,,,,,,,,Unknown environment: bay.txt" + unnamed + ",,,,,,,\n",
         "bay.txt: Unknown environment: bay.txt" + unnamed + "\n"},
        {"--marine --combined bay.txt", "", 0,
         "bay.txt,true,Harbour Bay (made-up example),2024,100,113,B," + kComplete +
             ",20,20,20,20,20,marine,,96,149,B,B,Low,Good,\n",
         ""},
        {"--combined -", "cat bay.all", 1,
         "-,false,,,,,,,,,,,,,Unknown environment: -" + unnamed + ",,,,,,,\n",
         "-: Unknown environment: -" + unnamed + "\n"},
        {"--combined --marine -", "cat bay.all", 0,
         "-,true,Harbour Bay (made-up example),2024,100,113,B," + kComplete +
             ",20,20,20,20,20,marine,,96,149,B,B,,,\n",
         ""},
    };
    for (const Case& c : cases) {
        const ProgramRun r = runGrader("--format csv " + c.arguments, c.input);
        EXPECT_EQ(r.status, c.status) << c.arguments;
        EXPECT_EQ(r.out, kHeader + "\n" + c.out) << c.arguments;
        EXPECT_EQ(r.err, c.err) << c.arguments;
    }
    // Without --combined the environment is still required.
    EXPECT_EQ(runGrader("sunnyside.csv").status, 2);
    EXPECT_NE(runGrader("--help").out.find("kelpwise-grade [--freshwater|--marine] --combined"),
              std::string::npos);
}

// Options as the C library reads them: a value given to an option that takes none, an
// unknown or an ambiguous option is a usage error; an unambiguous prefix is the option.
TEST_F(GradeSafety, OptionsAreReadStrictly) {
    struct Refused {
        std::string arguments;
        std::string error;
    };
    const std::vector<Refused> refused{
        {"--freshwater=marine sunnyside.csv", "--freshwater takes no value"},
        {"--marine --combined=yes bay.all", "--combined takes no value"},
        {"--fresh=1 sunnyside.csv", "--freshwater takes no value"},
        {"--freshwater --month-first=no sunnyside.csv", "--month-first takes no value"},
        {"--help=me", "--help takes no value"},
        {"--version=2", "--version takes no value"},
        {"--f sunnyside.csv", "ambiguous option --f: --freshwater or --format"},
        {"--freshwater --m sunnyside.csv", "ambiguous option --m: --marine or --month-first"},
        {"--freshwater --bogus sunnyside.csv", "unknown option --bogus"},
        {"--freshwater --bogus=1 sunnyside.csv", "unknown option --bogus=1"},
        {"--freshwater -x sunnyside.csv", "unknown option -x"},
        {"--freshwater --format", "--format takes table, csv or json"},
        {"--freshwater --format= sunnyside.csv", "--format takes table, csv or json"},
        {"--freshwater --report-dir= sunnyside.csv", "--report-dir takes a folder"},
        {"--freshwater --marine sunnyside.csv", "choose one of --freshwater and --marine"},
        {"--freshwater - sunnyside.csv -", "standard input (-) can be read only once"},
        {"--freshwater - -- -", "standard input (-) can be read only once"},
    };
    for (const Refused& c : refused) {
        const ProgramRun r = runGrader(c.arguments);
        EXPECT_EQ(r.status, 2) << c.arguments;
        EXPECT_EQ(r.out, "") << c.arguments;
        EXPECT_TRUE(r.err.starts_with("kelpwise-grade: " + c.error + "\nusage: kelpwise-grade "))
            << c.arguments << "\n"
            << r.err;
    }

    const ProgramRun full = runGrader("--freshwater --format csv sunnyside.csv");
    ASSERT_EQ(full.status, 0) << full.err;
    for (const char* arguments :
         {"--fresh --form csv sunnyside.csv", "--freshw --format=csv sunnyside.csv",
          "sunnyside.csv --format csv --freshwater",
          "--format=csv --freshwater -- sunnyside.csv"}) {
        const ProgramRun r = runGrader(arguments);
        EXPECT_EQ(r.status, 0) << arguments << "\n" << r.err;
        EXPECT_EQ(r.out, full.out) << arguments;
    }
    // After --, a name that begins with - is a file.
    std::filesystem::copy_file("sunnyside.csv", "-dash.csv");
    const ProgramRun dash = runGrader("--freshwater --format csv -- -dash.csv");
    EXPECT_EQ(dash.status, 0) << dash.err;
    EXPECT_EQ(onlyRow(dash).at(2), "Sunnyside Beach 18W");
    const ProgramRun prefixes = runGrader("--mar --comb --rep reports bay.all");
    EXPECT_EQ(prefixes.status, 0) << prefixes.err;
    EXPECT_TRUE(std::filesystem::exists("reports/bay.all.mac.csv"));
}

// Output that cannot be written is a failure with the system's reason, never exit status 0.
TEST_F(GradeSafety, OutputThatCannotBeWrittenFailsWithTheReason) {
    if (!std::filesystem::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full here";
    }
    for (const char* arguments :
         {"--freshwater sunnyside.csv", "--freshwater --format csv sunnyside.csv",
          "--freshwater --format json sunnyside.csv", "--help", "--version"}) {
        const ProgramRun r = runGrader(arguments, "", "/dev/full");
        EXPECT_EQ(r.status, 1) << arguments;
        EXPECT_EQ(r.err, "kelpwise-grade: cannot write the output: No space left on device\n")
            << arguments;
    }
}

// A standard descriptor closed at the start is held, so that no file the grader opens takes
// its place: a closed standard input is said, and a closed output is a write failure.
TEST_F(GradeSafety, ClosedStandardDescriptorsAreSaidAndNeverTaken) {
    const ProgramRun in = runGrader("--freshwater --format csv - sunnyside.csv <&-");
    EXPECT_EQ(in.status, 1);
    EXPECT_EQ(in.err, "-: Error: Standard input is closed: there is nothing to read as -\n");
    const std::vector<std::vector<std::string>> rows = csvRecords(in.out);
    ASSERT_EQ(rows.size(), 3U) << in.out;
    EXPECT_EQ(rows[1][1], "false");
    EXPECT_EQ(rows[2][1], "true");

    const ProgramRun out = runGrader("--freshwater sunnyside.csv", "", "&-");
    EXPECT_EQ(out.status, 1);
    EXPECT_EQ(out.err, "kelpwise-grade: cannot write the output: Bad file descriptor\n");
}

// A piped table is read once and graded as the same table named on the command line; its
// messages name it -.
TEST_F(GradeSafety, StandardInputIsReadOnceAndNamedDash) {
    writeFile("table.csv", "Beach,Sample Date,E. coli (cfu/100ml)\n" + tableRows("North", 21) +
                               tableRows("South", 25, 7) + tableRows("Tiny", 3));
    const ProgramRun named = runGrader("--freshwater --format csv table.csv");
    const std::vector<std::vector<std::string>> expected = csvRecords(named.out);
    ASSERT_EQ(expected.size(), 4U) << named.out;
    const std::string tiny = "[Tiny]: " + kInsufficient + "\n";
    EXPECT_EQ(named.err, "table.csv " + tiny);
    for (const std::string& input : {std::string{"cat table.csv"}, std::string{}}) {
        const ProgramRun r = input.empty() ? runGrader("--freshwater --format csv - <table.csv")
                                           : runGrader("--freshwater --format csv -", input);
        EXPECT_EQ(r.status, 1) << input;
        EXPECT_EQ(r.err, "- " + tiny) << input;
        std::vector<std::vector<std::string>> rows = csvRecords(r.out);
        ASSERT_EQ(rows.size(), expected.size()) << input << "\n" << r.out << r.err;
        for (std::size_t i = 1; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i][0], "-");
            rows[i][0] = "table.csv";
            EXPECT_EQ(rows[i], expected[i]) << input;
        }
    }
    // What holds no data says so under the name -, piped or redirected.
    writeFile("words.txt", "no samples here\n");
    for (const char* arguments :
         {"--freshwater - <words.txt", "--freshwater --format csv - <words.txt"}) {
        const ProgramRun r = runGrader(arguments);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "-: Data input failure: No MAC data found in file -\n") << arguments;
    }
    const ProgramRun piped = runGrader("--freshwater -", "cat words.txt");
    EXPECT_EQ(piped.err, "-: Data input failure: No MAC data found in file -\n");
}

// A pipe is held in memory to be read twice, so what it may hold is bounded; a redirected
// file is read where it lies, at any size.
TEST_F(GradeSafety, APipeBeyondTheLimitIsRefusedWithAMessage) {
    const ProgramRun r =
        runGrader("--freshwater --format csv - sunnyside.csv", "head -c 268435457 /dev/zero");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "-: Error: Standard input holds more than 256 MiB; name the file or redirect it "
              "(- <FILE) instead of piping it\n");
    const std::vector<std::vector<std::string>> rows = csvRecords(r.out);
    ASSERT_EQ(rows.size(), 3U) << r.out;
    EXPECT_EQ(rows[1][1], "false");
    EXPECT_EQ(rows[2][1], "true") << "the other files are graded";
}

// In csv, a text field a spreadsheet would run as a formula is written with a leading ';
// json keeps every text exactly.
TEST_F(GradeSafety, CsvTextNeverRunsAsASpreadsheetFormula) {
    struct Case {
        std::string site;  // as the table's quoted field holds it
        std::string csv;   // the csv field, read back
    };
    const std::vector<Case> cases{
        {"=HYPERLINK(\"http://example.invalid/\",\"Beach\")",
         "'=HYPERLINK(\"http://example.invalid/\",\"Beach\")"},
        {"+1+1", "'+1+1"},
        {"-2+3", "'-2+3"},
        {"@SUM(A1:A9)", "'@SUM(A1:A9)"},
        {"\rReturn", "'\rReturn"},
        {"-", "-"},  // a lone dash is no formula, and as a file it is standard input
        {"North = South", "North = South"},
        {"'quoted", "'quoted"},
    };
    std::string table = "Site,Date,Count\n";
    for (const Case& c : cases) {
        std::string quoted = "\"";
        for (const char ch : c.site) {
            quoted += ch == '"' ? std::string{"\"\""} : std::string(1, ch);
        }
        table += tableRows(quoted + "\"", 20);
    }
    writeFile("formulas.csv", table);
    writeFile("=1+1.csv", table);

    const ProgramRun v = runGrader("--freshwater --format csv formulas.csv =1+1.csv");
    EXPECT_EQ(v.status, 0) << v.err;
    const std::vector<std::vector<std::string>> rows = csvRecords(v.out);
    ASSERT_EQ(rows.size(), 2 * cases.size() + 1) << v.out;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(rows[i + 1][0], "formulas.csv");
        EXPECT_EQ(rows[i + 1][2], cases[i].csv) << cases[i].site;
        EXPECT_EQ(rows[i + 1 + cases.size()][0], "'=1+1.csv");
    }

    const ProgramRun j = runGrader("--freshwater --format json formulas.csv =1+1.csv");
    StrictJsonReader json;
    const std::optional<JsonValue> objects = json.read(j.out);
    ASSERT_TRUE(objects) << json.error();
    ASSERT_EQ(objects->items.size(), 2 * cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(objects->items[i].at("site").text, cases[i].site);
    }
    EXPECT_EQ(objects->items[cases.size()].at("file").text, "=1+1.csv");

    // A table's reader trims a site's blanks; a data file's first line keeps a leading tab.
    std::string tab = "\tTab,\n";
    for (int day = 1; day <= 20; ++day) {
        tab += "2010,2," + std::to_string(day) + ",5,A,S\n";
    }
    writeFile("tab.csv", tab);
    EXPECT_EQ(onlyRow(runGrader("--freshwater --format csv tab.csv")).at(2), "'\tTab");

    // A message is text from data too.
    writeFile("few.csv", "Site,Date,Count\n" + tableRows("=Few", 3));
    const ProgramRun few = runGrader("--freshwater --format csv few.csv");
    const std::vector<std::string> row = onlyRow(few);
    ASSERT_EQ(row.size(), 22U);
    EXPECT_EQ(row[2], "'=Few");
    EXPECT_EQ(row[14], kInsufficient);
}

// Every row says its environment and, when it was not graded, its first message, in the last
// columns of csv and the last keys of json.
TEST_F(GradeSafety, EveryRowSaysItsEnvironmentAndWhyItWasNotGraded) {
    writeFile("bad.csv",
              "Bad Beach,,\nyear,month,day,count,method,depth\n2003,1,14,5,A,S\n"
              "2003,1,15,abc,A,S\n");
    const std::string badMessage =
        "Import Failed - Invalid Entry: Invalid Escherichia Coli value entered on dataline "
        "2\n'abc' - Entry Invalid! Importing of datafile aborted.";
    const ProgramRun v = runGrader("--freshwater --format csv sunnyside.csv bad.csv missing.csv");
    EXPECT_EQ(v.status, 1);
    EXPECT_EQ(v.out, kHeader + "\nsunnyside.csv,true,Sunnyside Beach 18W,2024,502,1000,D," +
                         kComplete +
                         ",110,105,105,105,77,freshwater,,840,1000,D,D,,,\n"
                         "bad.csv,false,,,,,,,,,,,,freshwater,\"" +
                         badMessage +
                         "\",,,,,,,\n"
                         "missing.csv,false,,,,,,,,,,,,freshwater,Error: Error opening MAC data "
                         "file missing.csv: No such file or directory,,,,,,,\n");

    const ProgramRun j = runGrader("--marine --format json sunnyside.csv missing.csv");
    StrictJsonReader json;
    const std::optional<JsonValue> rows = json.read(j.out);
    ASSERT_TRUE(rows) << json.error() << j.out;
    ASSERT_EQ(rows->items.size(), 2U);
    const std::vector<std::string> keys{"file",
                                        "graded",
                                        "site",
                                        "latest_season",
                                        "samples",
                                        "hazen_percentile",
                                        "grade",
                                        "data_set_extent",
                                        "season_samples",
                                        "messages",
                                        "environment",
                                        "message",
                                        "p95_low",
                                        "p95_high",
                                        "grade_low",
                                        "grade_high",
                                        "sic",
                                        "sfrg",
                                        "followup"};
    EXPECT_EQ(rows->items[0].keys, keys);
    EXPECT_EQ(rows->items[0].at("environment").text, "marine");
    EXPECT_EQ(rows->items[0].at("message").kind, JsonValue::Kind::Null);
    EXPECT_EQ(rows->items[1].at("environment").text, "marine");
    EXPECT_EQ(rows->items[1].at("message").text,
              "Error: Error opening MAC data file missing.csv: No such file or directory");

    // A combined file whose environment is not settled has none.
    const ProgramRun unsettled = runGrader("--freshwater --combined --format json bay.all");
    const std::optional<JsonValue> bay = json.read(unsettled.out);
    ASSERT_TRUE(bay) << json.error();
    EXPECT_EQ(bay->items.at(0).at("environment").kind, JsonValue::Kind::Null);
}

// The csv of the examples is what it was, the new columns at the end.
TEST_F(GradeSafety, TheExamplesCsvGainsOnlyTheTrailingColumns) {
    const std::string before =
        "examples/freshwater-sunnyside-beach-18W.csv,true,Sunnyside Beach 18W,2024,502,1000,D," +
        kComplete +
        ",110,105,105,105,77\n"
        "examples/freshwater-toronto-beaches-table.csv,true,Marie Curtis Park East Beach "
        "31W,2024,483,1000,D," +
        kComplete +
        ",104,104,105,93,77\n"
        "examples/freshwater-toronto-beaches-table.csv,true,Sunnyside Beach 18W,2024,502,1000,D," +
        kComplete +
        ",110,105,105,105,77\n"
        "examples/marine-harbour-bay.csv,true,Harbour Bay (made-up example),2024,100,113,A," +
        kComplete + ",20,20,20,20,20\n";
    const ProgramRun r = runGrader(
        "--freshwater --format csv examples/freshwater-sunnyside-beach-18W.csv "
        "examples/freshwater-toronto-beaches-table.csv examples/marine-harbour-bay.csv");
    EXPECT_EQ(r.status, 0) << r.err;
    std::string withoutNew;
    std::size_t start = r.out.find('\n') + 1;
    EXPECT_EQ(r.out.substr(0, start), kHeader + "\n");
    while (start < r.out.size()) {
        const std::size_t end = r.out.find('\n', start);
        const std::string line = r.out.substr(start, end - start);
        // What follows the season counts: environment, message and the grade's interval.
        const std::size_t tail = line.find(",freshwater,");
        ASSERT_NE(tail, std::string::npos) << line;
        withoutNew += line.substr(0, tail) + "\n";
        start = end + 1;
    }
    EXPECT_EQ(withoutNew, before);

    const ProgramRun combined =
        runGrader("--combined --format csv examples/marine-harbour-bay-assessment.all");
    EXPECT_EQ(combined.out,
              kHeader +
                  "\nexamples/marine-harbour-bay-assessment.all,true,Harbour Bay (made-up "
                  "example),2024,100,113,B," +
                  kComplete + ",20,20,20,20,20,marine,,96,149,B,B,Low,Good,\n");
}

}  // namespace
}  // namespace kelpwise
