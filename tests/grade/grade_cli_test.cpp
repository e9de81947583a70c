#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../core/temp_folder.h"
#include "app/assessment_app.h"
#include "common/recording_messages.h"
#include "mac/hazen.h"

namespace kelpwise {
namespace {

struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};

class GradeCli : public testing::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        std::filesystem::copy_file(dataFile("sunnyside-beach-18W.csv"), "sunnyside.csv");
        std::filesystem::copy_file(dataFile("marie-curtis-east-31W.csv"), "marie.csv");
        writeFile("bad.csv", crlf("Bad Beach,,\nyear,month,day,count,method,depth\n"
                                  "2003,1,14,5,A,S\n2003,1,15,abc,A,S\n"));
    }

    // Runs the program with `arguments` (already quoted where needed) in the test's folder.
    static ProgramRun run(const std::string& arguments) {
        const std::string command =
            std::string{"'"} + KELPWISE_GRADE + "' " + arguments + " >out.txt 2>err.txt";
        const int raw = std::system(command.c_str());
        ProgramRun result;
        result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        result.out = readFile("out.txt");
        result.err = readFile("err.txt");
        return result;
    }
};

const std::string kBadLineMessage =
    "bad.csv: Import Failed - Invalid Entry: Invalid Escherichia Coli value entered on dataline "
    "2\n'abc' - Entry Invalid! Importing of datafile aborted.\n";
const std::string kMissingMessage = "missing.csv: Error: Error opening MAC data file missing.csv\n";
const std::string kComplete = "Complete Data Set (5 years with at least 100 samples)";

TEST_F(GradeCli, ATableRowPerFileAndTheMessagesOfTheFailures) {
    const ProgramRun r = run("--freshwater sunnyside.csv bad.csv missing.csv marie.csv");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, kBadLineMessage + kMissingMessage);
    EXPECT_EQ(
        r.out,
        "File           Site                              Latest season  Samples  Hazen 95th"
        "  Grade       Data set\n"
        "sunnyside.csv  Sunnyside Beach 18W                        2024      502      1000.0"
        "  D           " +
            kComplete +
            "\n"
            "bad.csv        -                                             -        -           -"
            "  not graded  -\n"
            "missing.csv    -                                             -        -           -"
            "  not graded  -\n"
            "marie.csv      Marie Curtis Park East Beach 31W           2024      483      1000.0"
            "  D           " +
            kComplete + "\n");
}

TEST_F(GradeCli, CsvHasStableColumnsAndTheSameMessages) {
    const ProgramRun r =
        run("--freshwater --format csv sunnyside.csv bad.csv missing.csv marie.csv");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, kBadLineMessage + kMissingMessage);
    EXPECT_EQ(r.out,
              "file,graded,site,latest_season,samples,hazen_percentile,grade,data_set_extent\n"
              "sunnyside.csv,true,Sunnyside Beach 18W,2024,502,1000,D," +
                  kComplete +
                  "\n"
                  "bad.csv,false,,,,,,\n"
                  "missing.csv,false,,,,,,\n"
                  "marie.csv,true,Marie Curtis Park East Beach 31W,2024,483,1000,D," +
                  kComplete + "\n");
}

TEST_F(GradeCli, JsonKeysAndAPercentileInFullPrecision) {
    // 21 samples: the percentile is 0.55 x20 + 0.45 x21, a number with many digits.
    std::string data = "Weir, upstream\n";
    std::vector<double> counts;
    for (int day = 1; day <= 21; ++day) {
        const int count = day == 21 ? 301 : day == 20 ? 137 : day;
        counts.push_back(count);
        data += "2010,2," + std::to_string(day) + "," + std::to_string(count) + ",A,S\n";
    }
    writeFile("weir.csv", crlf(data));
    const ProgramRun r = run("--marine --format=json weir.csv missing.csv");
    EXPECT_EQ(r.status, 1);
    const double expected = hazen95thPercentile(counts);
    const std::string percentile = r.out.substr(r.out.find("\"hazen_percentile\": ") + 20);
    EXPECT_EQ(std::stod(percentile.substr(0, percentile.find(','))), expected);
    EXPECT_NE(r.out.find("{\"file\": \"weir.csv\", \"graded\": true, \"site\": \"Weir\", "
                         "\"latest_season\": 2010, \"samples\": 21, \"hazen_percentile\": "),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("\"grade\": \"C\", \"data_set_extent\": \"Interim Data Set (< 5 years, "
                         "or < 100 samples used)\", \"messages\": []}"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("{\"file\": \"missing.csv\", \"graded\": false, \"site\": null, "
                         "\"latest_season\": null, \"samples\": null, \"hazen_percentile\": null, "
                         "\"grade\": null, \"data_set_extent\": null, \"messages\": "
                         "[{\"caption\": \"Error\", \"text\": \"Error opening MAC data file "
                         "missing.csv\"}]}"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.front(), '[');
    EXPECT_EQ(r.out.substr(r.out.size() - 2), "]\n");
}

TEST_F(GradeCli, ReportsEqualTheCoresAndNoInputChanges) {
    const std::string sunnyside = readFile("sunnyside.csv");
    const std::string bad = readFile("bad.csv");
    std::filesystem::create_directory("reports");
    const ProgramRun r = run("--freshwater --report-dir reports sunnyside.csv bad.csv");
    EXPECT_EQ(r.status, 1);

    RecordingMessages messages;
    AssessmentApp app{messages};
    app.freshwaterAssessment.mac.dataFileName = "sunnyside.csv";
    ASSERT_EQ(app.freshwaterAssessment.importMacData(false), 1);
    EXPECT_EQ(readFile("reports/sunnyside.csv.mac.csv"),
              app.freshwaterAssessment.mac.macReportText());
    EXPECT_FALSE(std::filesystem::exists("reports/bad.csv.mac.csv"));
    EXPECT_EQ(readFile("sunnyside.csv"), sunnyside);
    EXPECT_EQ(readFile("bad.csv"), bad);
}

TEST_F(GradeCli, AReportNeverReplacesAnInputFile) {
    std::filesystem::copy_file("sunnyside.csv", "sunnyside.csv.mac.csv");
    const std::string before = readFile("sunnyside.csv.mac.csv");
    const ProgramRun r = run("--freshwater --report-dir . sunnyside.csv sunnyside.csv.mac.csv");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(readFile("sunnyside.csv.mac.csv"), before);
    EXPECT_NE(r.err.find("sunnyside.csv: Report not written: The report "
                         "./sunnyside.csv.mac.csv would replace an input file"),
              std::string::npos)
        << r.err;
}

TEST_F(GradeCli, CombinedFilesAndEveryFileGradedExitZero) {
    RecordingMessages messages;
    AssessmentApp app{messages};
    app.marineAssessment.mac.dataFileName = "marie.csv";
    ASSERT_EQ(app.marineAssessment.importMacData(false), 1);
    ASSERT_TRUE(app.marineAssessment.saveCombinedFile("marie.all"));
    const std::string combined = readFile("marie.all");

    const ProgramRun r = run("--marine --combined --format csv marie.all");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out,
              "file,graded,site,latest_season,samples,hazen_percentile,grade,data_set_extent\n"
              "marie.all,true,Marie Curtis Park East Beach 31W,2024,483,1000,D," +
                  kComplete + "\n");
    EXPECT_EQ(readFile("marie.all"), combined);
}

TEST_F(GradeCli, TooFewSamplesAreNotGraded) {
    writeFile("few.csv", crlf("Few\n2003,1,1,5,A,S\n"));
    const ProgramRun r = run("--freshwater --format csv few.csv");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "few.csv: Insufficient Data: Unable to complete due to insufficient data\n"
              "(a minimum set of 20 data points is required) \n");
    EXPECT_NE(r.out.find("few.csv,false,,,,,,"), std::string::npos);
}

TEST_F(GradeCli, UsageErrorsExitTwoAndHelpExitsZero) {
    for (const char* arguments :
         {"", "sunnyside.csv", "--freshwater", "--freshwater --marine x",
          "--freshwater --format xml x", "--freshwater --bogus x", "--marine --report-dir"}) {
        const ProgramRun r = run(arguments);
        EXPECT_EQ(r.status, 2) << arguments;
        EXPECT_NE(r.err.find("usage: kelpwise-grade --freshwater|--marine"), std::string::npos)
            << arguments;
        EXPECT_EQ(r.out, "") << arguments;
    }
    const ProgramRun help = run("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Exit status: 0 when every file was graded"), std::string::npos);
}

}  // namespace
}  // namespace kelpwise
