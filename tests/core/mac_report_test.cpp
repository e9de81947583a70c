/*
 * Writes MAC reports and compares them byte for byte with the expected text, for an empty record
 * and after an import. writeMacReport takes the file name from the record, returns whether the
 * save worked and tells a failure through the message recorder. One test feeds a report back to
 * the import, so the layout must stay readable as a data file. The last test covers the name of
 * one site's report beside a table of several.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assessment/assessment_app.h"
#include "common/recording_messages.h"
#include "mac/mac_report.h"
#include "mac/site_report_name.h"
#include "temp_folder.h"

namespace kelpwise {
namespace {

class MacReport : public testing::TempFolderTest {
protected:
    RecordingMessages messages;
    AssessmentApp app;
    SiteAssessment& fresh = app.freshwaterAssessment;
    SiteAssessment& marine = app.marineAssessment;
};

// %HEADING% stands for the one line that differs between the environments; emptyReport fills it in
// and puts the site line on top.
const std::string kEmptyReportTail =
    "******** Microbiological Assessment Category ********\n"
    "Annual exceedance information\n"
    "%HEADING%\n"
    "Year,0,0,0,0,0\nYear,0,0,0,0,0\nYear,0,0,0,0,0\nYear,0,0,0,0,0\nYear,0,0,0,0,0\n"
    "Total,0,0,0,0,0\n"
    "\n"
    "Assessment Results\n"
    "Microbiological Assessment Grade  -  No Grade\n"
    "Hazen Percentile Result  -  0\n"
    "Data Set Extent - N/A\n"
    "\n"
    "Input Data\n"
    "year,month,day,count,method,depth\n";

std::string emptyReport(const std::string& heading) {
    std::string tail = kEmptyReportTail;
    // 9 is the length of %HEADING%.
    tail.replace(tail.find("%HEADING%"), 9, heading);
    return "No site location provided\n" + tail;
}

// The file names are those a new record has. The bands in the heading are 260 and 550 for
// freshwater, 140 and 280 for marine.
TEST_F(MacReport, BeforeAnyImportBothEnvironmentsWriteTheEmptyReport) {
    ASSERT_TRUE(writeMacReport(fresh.mac, messages));
    EXPECT_EQ(readFile("FreshwaterMAC.csv"),
              crlf(emptyReport(
                  " ,sample season,sample size, exceed 260 to 550, exceed >550, %days <550")));
    ASSERT_TRUE(writeMacReport(marine.mac, messages));
    EXPECT_EQ(readFile("MarineMAC.csv"),
              crlf(emptyReport(
                  " ,sample season,sample size, exceed 140 to 280, exceed >280, %days <280")));
    EXPECT_TRUE(messages.entries.empty());
}

TEST_F(MacReport, AnImportedSetIsWrittenLineByLineWithItsSamplesAsRead) {
    std::string data = "Harbour Beach,x\nyear,month,day,count,method,depth\n";
    for (int day = 1; day <= 18; ++day) {
        data += "2003,1," + std::to_string(day) + ",10,A,S\n";
    }
    // The first of these counts double for its depth, 2 x 241 = 482. The second, from November
    // 2002, belongs to season 2003, which makes 20 samples there. The third is outside the five
    // seasons.
    data += "2003,1,19,>241,b,d\n2002,11,20,<300,a,s junk\n1990,5,5,7,B,D\n";
    writeFile("in.csv", crlf(data));
    marine.mac.dataFileName = "in.csv";
    ASSERT_EQ(marine.importMacData(MacSource::DataFile, messages), 1);
    marine.mac.reportFileName = "out.csv";
    ASSERT_TRUE(writeMacReport(marine.mac, messages));

    // Of the 20 counts in season 2003, 300 and 482 exceed 280, which leaves 18 of 20, or 90
    // percent. The percentile lies at rank 0.95 x 20 + 0.5 = 19.5, halfway between the 19th and
    // 20th count: (300 + 482) / 2 = 391.
    std::string expected =
        "Harbour Beach\n"
        "******** Microbiological Assessment Category ********\n"
        "Annual exceedance information\n"
        " ,sample season,sample size, exceed 140 to 280, exceed >280, %days <280\n"
        "Year,2003,20,0,2,90\nYear,2002,0,0,0,0\nYear,2001,0,0,0,0\nYear,2000,0,0,0,0\n"
        "Year,1999,0,0,0,0\nTotal,0,20,0,2,90\n"
        "\n"
        "Assessment Results\n"
        "Microbiological Assessment Grade  -  C\n"
        "Hazen Percentile Result  -  391\n"
        "Data Set Extent - Interim Data Set (< 5 years, or < 100 samples used)\n"
        "\n"
        "Input Data\n"
        "year,month,day,count,method,depth\n";
    for (int day = 1; day <= 18; ++day) {
        expected += "2003,1," + std::to_string(day) + ",10,A,S\n";
    }
    // Samples are written as read: >241 and not 482, with their small letters, and the 1990 one
    // too, though the table leaves it out. Only the text after the depth is gone.
    expected += "2003,1,19,>241,b,d\n2002,11,20,<300,a,s\n1990,5,5,7,B,D\n";
    EXPECT_EQ(readFile("out.csv"), crlf(expected));
}

TEST_F(MacReport, AReportImportsAgainToTheSameResults) {
    fresh.mac.dataFileName = dataFile("marie-curtis-east-31W.csv").string();
    ASSERT_EQ(fresh.importMacData(MacSource::DataFile, messages), 1);
    // A copy, because the second import overwrites fresh.mac.
    const MacAssessment before = fresh.mac;
    fresh.mac.reportFileName = "report.csv";
    ASSERT_TRUE(writeMacReport(fresh.mac, messages));

    fresh.mac.dataFileName = "report.csv";
    ASSERT_EQ(fresh.importMacData(MacSource::DataFile, messages), 1);
    EXPECT_EQ(fresh.mac.siteName, before.siteName);
    EXPECT_EQ(fresh.mac.annualRows, before.annualRows);
    EXPECT_EQ(fresh.mac.hazenPercentile, before.hazenPercentile);
    EXPECT_EQ(fresh.mac.grade, before.grade);
    EXPECT_EQ(fresh.mac.dataSetKind, before.dataSetKind);
    ASSERT_EQ(fresh.mac.samples.size(), before.samples.size());
    for (std::size_t i = 0; i < before.samples.size(); ++i) {
        // If the doubled count were written instead of its text, a D sample would be doubled again
        // on each round.
        EXPECT_EQ(fresh.mac.samples[i].countText, before.samples[i].countText);
        EXPECT_EQ(fresh.mac.samples[i].count, before.samples[i].count);
    }
    // And the report of the re-imported set is the same file again.
    fresh.mac.reportFileName = "again.csv";
    ASSERT_TRUE(writeMacReport(fresh.mac, messages));
    EXPECT_EQ(readFile("again.csv"), readFile("report.csv"));
}

TEST_F(MacReport, TheReportReplacesTheFileItIsSavedTo) {
    writeFile("r.csv", "previous content that is longer than a report line\r\n");
    fresh.mac.reportFileName = "r.csv";
    ASSERT_TRUE(writeMacReport(fresh.mac, messages));
    const std::string report = readFile("r.csv");
    EXPECT_EQ(report.rfind("No site location provided\r\n", 0), 0U);
    // Equality with the whole text rules out remains of the old content. macReportText already has
    // the CRLF line ends.
    EXPECT_EQ(report, macReportText(fresh.mac));
}

TEST_F(MacReport, AFailedSaveSaysSoAndKeepsTheOldFile) {
    fresh.mac.reportFileName = "no-such-folder/r.csv";
    EXPECT_FALSE(writeMacReport(fresh.mac, messages));
    EXPECT_EQ(messages.entries, (std::vector<RecordedMessage>{
                                    {"Error: No such file or directory",
                                     "Error opening MAC data export file no-such-folder/r.csv"}}));

    // Found on Linux. It is a device, so the save is refused for not being a regular file.
    if (std::filesystem::exists("/dev/full")) {
        messages.entries.clear();
        fresh.mac.reportFileName = "/dev/full";
        EXPECT_FALSE(writeMacReport(fresh.mac, messages));
        EXPECT_EQ(messages.entries,
                  (std::vector<RecordedMessage>{{"Error: Not a regular file",
                                                 "Error opening MAC data export file /dev/full"}}));
    }
}

}  // namespace
}  // namespace kelpwise

namespace kelpwise {
namespace {

// One site's report beside a table of several: the grader's name for it.
TEST(SiteReportName, IsTheTablesNameTheSitesAndMacCsv) {
    struct Case {
        std::string table;
        std::string site;
        std::string report;
    };
    // Blanks, commas and quotes each become one underscore, so the comma and the blank in Sunny
    // Cove, North give two. An empty name becomes a single underscore, and one of 70 characters is
    // cut to 64. The table's name is kept whole, with folder and extension.
    const std::vector<Case> cases{
        {"lab.csv", "Harbour Steps", "lab.csv.Harbour_Steps.mac.csv"},
        {"exports/lab.csv", "Sunny Cove, North", "exports/lab.csv.Sunny_Cove__North.mac.csv"},
        {"t.tsv", "", "t.tsv._.mac.csv"},
        {"t.csv", "The \"Point\"", "t.csv.The__Point_.mac.csv"},
        {"t.csv", std::string(70, 'a'), "t.csv." + std::string(64, 'a') + ".mac.csv"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(siteReportFileName(c.table, c.site), c.report) << c.site;
    }
}

}  // namespace
}  // namespace kelpwise
