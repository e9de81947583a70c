// The grader under load and odd inputs: a named pipe is opened once, a low limit on open files
// fails no file, and a thousand sites of one name get their reports' numbers in order.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../core/fifo_writer.h"
#include "../core/temp_folder.h"
#include "grade_run.h"
#include "output_readers.h"

namespace kelpwise {
namespace {

using testing::csvRecords;
using testing::PipeWriter;
using testing::ProgramRun;
using testing::runGrader;
using testing::tableRows;

class GradeLimits : public testing::TempFolderTest {};

// `cat table.csv > p & kelpwise-grade --freshwater p`: the data-file reader reads the pipe,
// and the table reader reads what it kept, without opening the pipe a second time.
TEST_F(GradeLimits, ATableInANamedPipeIsGradedAsInAFile) {
    const std::string table = "Beach,Sample Date,E. coli (cfu/100ml)\n" + tableRows("North", 21) +
                              tableRows("South", 25, 7) + tableRows("Tiny", 3);
    writeFile("table.csv", table);
    const ProgramRun named = runGrader("--freshwater --format csv table.csv");
    std::vector<std::vector<std::string>> expected = csvRecords(named.out);
    ASSERT_EQ(expected.size(), 4U) << named.out << named.err;

    const PipeWriter writer{"table.pipe", table};
    ASSERT_TRUE(writer.made());
    const ProgramRun piped = runGrader("--freshwater --format csv table.pipe");
    EXPECT_EQ(writer.readers(), 1) << "the pipe is opened once";
    EXPECT_EQ(piped.status, named.status);
    std::vector<std::vector<std::string>> rows = csvRecords(piped.out);
    ASSERT_EQ(rows.size(), expected.size()) << piped.out << piped.err;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i][0], "table.pipe");
        rows[i][0] = "table.csv";
        EXPECT_EQ(rows[i], expected[i]);
    }
    EXPECT_EQ(piped.err,
              "table.pipe [Tiny]: Insufficient Data: Unable to complete due to "
              "insufficient data\n(a minimum set of 20 data points is required) \n");
}

// With 11,112 inputs under `ulimit -n 16`, every file opens, and with --report-dir (1,000 of
// them, each report flushed to the disk) every report is written: the grader grades no more
// files at once than the limit leaves descriptors for.
TEST_F(GradeLimits, ManyFilesUnderALowOpenFilesLimitAllOpen) {
    constexpr int kFiles = 11'112;
    std::filesystem::create_directory("many");
    for (int i = 0; i < kFiles; ++i) {
        std::string data = "Site " + std::to_string(i) + "\nyear,month,day,count,method,depth\n";
        for (int day = 1; day <= 20; ++day) {
            data += "2010,2," + std::to_string(day) + "," + std::to_string(day + i % 50) + ",A,S\n";
        }
        writeFile("many/f" + std::to_string(100'000 + i) + ".csv", data);
    }
    constexpr int kReported = 1'000;
    for (const std::string reports : {"", " --report-dir reports"}) {
        const std::string command = "ulimit -n 16 && '" + std::string{KELPWISE_GRADE} +
                                    "' --freshwater --format csv" + reports +
                                    (reports.empty() ? " many/*.csv" : " many/f100???.csv") +
                                    " >out.txt 2>err.txt";
        const int files = reports.empty() ? kFiles : kReported;
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << reports;
        EXPECT_EQ(readFile("err.txt"), "") << reports;
        const std::vector<std::vector<std::string>> rows = csvRecords(readFile("out.txt"));
        ASSERT_EQ(rows.size(), static_cast<std::size_t>(files) + 1) << reports;
        int graded = 0;
        for (std::size_t i = 1; i < rows.size(); ++i) {
            graded += rows[i].at(1) == "true" ? 1 : 0;
        }
        EXPECT_EQ(graded, files) << reports;
    }
    int written = 0;
    for ([[maybe_unused]] const auto& report : std::filesystem::directory_iterator{"reports"}) {
        ++written;
    }
    EXPECT_EQ(written, kReported);
}

// Sites whose names share their first 64 safe bytes take NAME.SITE, NAME.SITE-2 and on in the
// order they come, passing over an input's name and a name a link makes another report's.
TEST_F(GradeLimits, ClashingSiteNamesAreNumberedInOrder) {
    const std::string same(64, 'x');
    constexpr int kSites = 40;
    std::string table = "Beach,Sample Date,E. coli (cfu/100ml)\n";
    for (int i = 0; i < kSites; ++i) {
        table += tableRows(same + "-" + std::to_string(i), 20, i + 1);
    }
    writeFile("t.csv", table);
    std::filesystem::create_directory("reports");
    const std::string stem = "reports/t.csv." + same;
    // An input where the third report would go, and a link from the fifth name to the sixth.
    writeFile(stem + "-3.mac.csv", "Beach,Sample Date,E. coli (cfu/100ml)\n");
    std::filesystem::create_symlink("t.csv." + same + "-6.mac.csv", stem + "-5.mac.csv");

    const ProgramRun r =
        runGrader("--freshwater --format csv --report-dir reports t.csv " + stem + "-3.mac.csv");
    EXPECT_EQ(r.status, 1) << "the input of no samples is not graded";
    // Site i goes to the i-th name that is neither the input nor the sixth name.
    std::vector<std::string> names;
    for (int n = 1; static_cast<int>(names.size()) < kSites; ++n) {
        if (n != 3 && n != 6) {
            names.push_back(stem + (n == 1 ? std::string{} : "-" + std::to_string(n)) + ".mac.csv");
        }
    }
    for (int i = 0; i < kSites; ++i) {
        const std::string report = readFile(names[static_cast<std::size_t>(i)]);
        EXPECT_TRUE(report.starts_with(same + "-" + std::to_string(i) + "\r\n"))
            << names[static_cast<std::size_t>(i)] << ": " << report.substr(0, 80);
    }
    EXPECT_EQ(readFile(stem + "-3.mac.csv"), "Beach,Sample Date,E. coli (cfu/100ml)\n");
    EXPECT_TRUE(std::filesystem::is_symlink(stem + "-5.mac.csv"));
    EXPECT_EQ(r.err.find("Report not written"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace kelpwise
