#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../core/fifo_writer.h"
#include "../core/temp_folder.h"
#include "common/text_file.h"
#include "grade/grade_output.h"
#include "grade/grade_site.h"
#include "grade_run.h"

namespace kelpwise {
namespace {

using testing::ProgramRun;
using testing::runGrader;

const std::filesystem::path kBytes = std::filesystem::path{KELPWISE_TEST_DATA} / "grade-bytes";

// A run of the grader, as tests/data/grade-bytes/cases.txt lists them.
struct Case {
    std::string name;
    int status = 0;
    std::string arguments;
};

std::vector<Case> cases() {
    std::vector<Case> all;
    std::ifstream in(kBytes / "cases.txt");
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line.front() == '#') {
            continue;
        }
        std::istringstream words(line);
        Case c;
        words >> c.name >> c.status >> std::ws;
        std::getline(words, c.arguments);
        all.push_back(c);
    }
    return all;
}

// Where two outputs part, for a failure that can be read: the offset and the text from there.
std::string firstDifference(const std::string& got, const std::string& expected) {
    std::size_t at = 0;
    while (at < got.size() && at < expected.size() && got[at] == expected[at]) {
        ++at;
    }
    if (at == got.size() && at == expected.size()) {
        return "the same";
    }
    return "differ at byte " + std::to_string(at) + " of " + std::to_string(got.size()) + "/" +
           std::to_string(expected.size()) + ": got \"" + got.substr(at, 80) + "\", expected \"" +
           expected.substr(at, 80) + "\"";
}

// Everything a grading of `file` on `workers` gives: the sites, the rows and messages, and the
// bytes of every format.
std::string gradedText(const std::string& file, unsigned workers, bool history = false,
                       bool keepSamples = false) {
    GradeSettings settings;
    settings.environment = Environment::Freshwater;
    settings.keepSamples = keepSamples;
    settings.history = history;
    settings.readThreads = workers;
    const std::vector<GradedSite> sites = gradeFile(file, settings);
    std::vector<GradeResult> rows;
    std::ostringstream messages;
    std::size_t kept = 0;
    for (const GradedSite& site : sites) {
        kept += site.mac ? 1 : 0;
        rows.push_back(site.row);
        for (const RecordedMessage& message : site.row.messages) {
            writeGradeMessage(messages, messageSource(site.row), message);
        }
    }
    std::ostringstream out;
    for (const OutputFormat format : {OutputFormat::Csv, OutputFormat::Json, OutputFormat::Table}) {
        writeGradeRows(out, format, rows, history);
    }
    return std::to_string(sites.size()) + " sites, " + std::to_string(kept) + " kept\n" +
           messages.str() + out.str();
}

class GradeBytes : public testing::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        std::filesystem::copy_file(kBytes / "sites.csv", "sites.csv");
        std::filesystem::copy_file(dataFile("sunnyside-beach-18W.csv"), "sunnyside.csv");
        const std::filesystem::path examples{KELPWISE_EXAMPLES};
        std::filesystem::copy_file(examples / "freshwater-toronto-beaches-table.csv",
                                   "beaches.csv");
        std::filesystem::copy_file(examples / "freshwater-sunnyside-assessment.fws", "a.fws");
        std::filesystem::copy_file(examples / "marine-harbour-bay-assessment.all", "b.all");
    }

    static void expectRecorded(const Case& c, const ProgramRun& run, const std::string& how) {
        const std::string out =
            readWholeFile((kBytes / "expected" / (c.name + ".out")).string()).value();
        const std::string err =
            readWholeFile((kBytes / "expected" / (c.name + ".err")).string()).value();
        EXPECT_EQ(run.status, c.status) << c.name << how;
        EXPECT_TRUE(run.out == out)
            << c.name << how << ": output " << firstDifference(run.out, out);
        EXPECT_TRUE(run.err == err)
            << c.name << how << ": messages " << firstDifference(run.err, err);
    }
};

// Every format's bytes, with --history and --combined, for a table of many sites (bad rows,
// sites with too few samples, names in Windows-1252 and with control characters) and runs of
// several files: exactly the bytes recorded in tests/data/grade-bytes, on every processor and
// held to one, where a table's sites are graded one after another.
TEST_F(GradeBytes, EveryFormatWritesTheRecordedBytes) {
    const std::vector<Case> all = cases();
    ASSERT_GE(all.size(), 10U);
    const bool pinnable = std::system("taskset -c 0 true >/dev/null 2>&1") == 0;
    for (const Case& c : all) {
        expectRecorded(c, runGrader(c.arguments), "");
        if (pinnable) {
            expectRecorded(c, runGrader(c.arguments, "", "out.txt", "taskset -c 0"),
                           " (one processor)");
        }
    }
}

// The sites of a table graded by any number of workers give the rows, messages and bytes of one.
TEST_F(GradeBytes, AnyNumberOfWorkersGradesAsOne) {
    const auto graded = [](unsigned workers, bool history, bool keepSamples) {
        return gradedText("sites.csv", workers, history, keepSamples);
    };
    for (const bool history : {false, true}) {
        for (const bool keepSamples : {false, true}) {
            const std::string one = graded(1, history, keepSamples);
            ASSERT_TRUE(one.starts_with("120 sites")) << one.substr(0, 40);
            for (const unsigned workers : {2U, 3U, 7U, 16U, 0U}) {
                EXPECT_TRUE(graded(workers, history, keepSamples) == one)
                    << workers << " workers, history " << history << ", kept " << keepSamples
                    << ": " << firstDifference(graded(workers, history, keepSamples), one);
            }
        }
    }
}

// A large regular file is first read as a table for as long as no line after its first may
// begin with a date; through a pipe it is first searched for a data line, as any file was.
// Whatever follows the first stretch read, it grades the same either way: a data line, one
// inside a quoted field, a bad row that stops the table before a data line, a site whose name
// begins with a digit, a header of two lines, a data file.
TEST_F(GradeBytes, ALargeFileGradesAsItDoesThroughAPipe) {
    const auto tableRows = [](int from, std::size_t bytes) {
        std::string rows;
        for (int i = from; rows.size() < bytes; ++i) {
            rows += "Site " + std::to_string(i % 4) + ",20" + std::to_string(10 + i % 5) + "-0" +
                    std::to_string(5 + i % 4) + "-1" + std::to_string(i % 9) + "," +
                    std::to_string(i * 37 % 400) + "\n";
        }
        return rows;
    };
    const std::string header = "Beach,Sample Date,E. coli (MPN/100 mL)\n";
    const std::string past = tableRows(0, 600U << 10);  // past the first 256 KiB read
    const std::string dataLine = "2021,7,5,40,A,S\n";
    std::string dataFile = "Long Beach\nyear,month,day,count,method,depth\n";
    for (int i = 0; dataFile.size() < (600U << 10); ++i) {
        dataFile += "20" + std::to_string(10 + i % 5) + ",7," + std::to_string(1 + i % 28) + "," +
                    std::to_string(i * 37 % 400) + ",A,S\n";
    }
    struct Shape {
        const char* what;
        std::string text;
        const char* graded;  // how the grading begins: the sites and those kept
    };
    const std::vector<Shape> shapes{
        {"a table", header + past, "4 sites"},
        {"a data line after the table", header + past + dataLine + tableRows(1, 100), "1 sites"},
        {"a data line in a quoted name",
         header + past + "\"Site 1\n" + dataLine.substr(0, dataLine.size() - 1) +
             "\",2020-06-01,5\n",
         "1 sites"},
        {"a row that stops the table, then a data line",
         header + tableRows(0, 300U << 10) + "Site 1\n" + past + dataLine, "1 sites"},
        {"a site whose name begins with a digit", header + past + "4 Site,2020-06-01,10\n",
         "5 sites"},
        {"a header of two lines", "Beach,\"Sample\nDate\",E. coli (MPN/100 mL)\n" + past,
         "4 sites"},
        {"a data file", dataFile, "1 sites"},
    };
    for (const Shape& shape : shapes) {
        writeFile("large.csv", shape.text);
        const std::string regular = gradedText("large.csv", 4);
        std::filesystem::remove("large.csv");
        std::string piped;
        {
            const testing::PipeWriter pipe{"large.csv", shape.text};
            ASSERT_TRUE(pipe.made());
            piped = gradedText("large.csv", 4);
        }
        std::filesystem::remove("large.csv");
        EXPECT_TRUE(regular.starts_with(shape.graded))
            << shape.what << ": " << regular.substr(0, 200);
        EXPECT_TRUE(regular == piped) << shape.what << ": " << firstDifference(regular, piped);
    }
}

// Thousands of rows are the bytes of their rows written one by one: the csv header once,
// JSON's separators between rows, a file's field (made once for a run of its rows) for each.
TEST_F(GradeBytes, ManyRowsWriteWhatEachRowWrites) {
    for (const bool history : {false, true}) {
        GradeSettings settings;
        settings.environment = Environment::Freshwater;
        settings.history = history;
        const std::vector<GradedSite> sites = gradeFile("sites.csv", settings);
        ASSERT_EQ(sites.size(), 120U);
        std::vector<GradeResult> rows;
        for (int copy = 0; copy < 60; ++copy) {  // 7,200 rows, the file changing now and then
            for (const GradedSite& site : sites) {
                rows.push_back(site.row);
                if (copy % 7 == 3) {
                    rows.back().file = "other \"" + std::to_string(copy) + "\".csv";
                }
            }
        }
        const auto text = [history](OutputFormat format, const std::vector<GradeResult>& some) {
            return std::string{gradeRowsText(format, some, history).view()};
        };
        std::string csvHeader = text(OutputFormat::Csv, {});
        std::string csv = csvHeader;
        std::string json = "[";
        for (std::size_t i = 0; i < rows.size(); ++i) {
            csv += text(OutputFormat::Csv, {rows[i]}).substr(csvHeader.size());
            std::string one = text(OutputFormat::Json, {rows[i]});  // "[\n  {...}\n]\n"
            json += (i == 0 ? "" : ",") + one.substr(1, one.size() - 4);
        }
        json += "\n]\n";
        EXPECT_TRUE(text(OutputFormat::Csv, rows) == csv)
            << "history " << history << ": " << firstDifference(text(OutputFormat::Csv, rows), csv);
        EXPECT_TRUE(text(OutputFormat::Json, rows) == json)
            << "history " << history << ": "
            << firstDifference(text(OutputFormat::Json, rows), json);
    }
    EXPECT_EQ(std::string{gradeRowsText(OutputFormat::Json, std::vector<GradeResult>{}).view()},
              "[]\n");
}

}  // namespace
}  // namespace kelpwise
