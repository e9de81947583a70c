// However a table is cut into runs and shared out over threads, and whether it is read from
// memory or from a file block by block, it reads the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "table/sample_table.h"
#include "temp_folder.h"

namespace kelpwise {
namespace {

// Everything a reading gives, as text, so that two readings compare in one check.
std::string summary(const TableReadResult& result) {
    std::ostringstream out;
    out << "table " << result.isTable << " ambiguous " << result.dayMonthAmbiguous << "\n";
    if (result.error) {
        out << "error [" << result.error->caption << "] " << result.error->text << "\n";
    }
    for (const TableSite& site : result.sites) {
        out << "site '" << site.name << "' " << site.earliest.year << "-" << site.earliest.month
            << "-" << site.earliest.day << " to " << site.latest.year << "-" << site.latest.month
            << "-" << site.latest.day << " ambiguous " << site.dayMonthAmbiguous << "\n";
        if (site.error) {
            out << "  error [" << site.error->caption << "] " << site.error->text << "\n";
        }
        for (const MacSample& s : site.samples) {
            out << "  " << s.year << "-" << s.month << "-" << s.day << " " << s.count << " '"
                << s.countText << "' " << s.lessThan << s.greaterThan << s.method << s.depth
                << "\n";
        }
    }
    return out.str();
}

// A random table: names with commas, quotes and line ends, notes over several lines, blank
// lines, dates of every form, and now and then bad rows (each its site's, or, without a site,
// the table's) or a quote never closed.
std::string randomTable(std::mt19937& random) {
    static const char* const kSites[] = {"North",          "\"South, end\"", "\"The \"\"Cove\"\"\"",
                                         "\"Two\nlines\"", "East",           "K\xF8ge"};
    static const char* const kDates[] = {"2024-01-15", "15/01/2024", "3.4.2023", "2022-12-01T08:30",
                                         "01/02/2021 10:00"};
    static const char* const kCounts[] = {"0", "<10", ">2419.6", "12.5", "1.2e3", "41"};
    static const char* const kNotes[] = {"", "calm", "\"a, b\"", "\"one\r\ntwo\nthree\"",
                                         "\"\"\"\""};
    std::uniform_int_distribution<int> percent{0, 99};
    std::string text = percent(random) < 30 ? "\xEF\xBB\xBF" : "";
    text += "Site,Notes,Sample date,Result (MPN/100 mL)\r\n";
    const int rows = std::uniform_int_distribution<int>{0, 60}(random);
    const int badPercent =
        percent(random) < 40 ? std::uniform_int_distribution<int>{1, 20}(random) : 0;
    const bool noSiteRow = percent(random) < 15;
    for (int r = 0; r < rows; ++r) {
        if (percent(random) < 5) {
            text += percent(random) < 50 ? "\r\n" : " ,,\n";
        }
        const bool bad = percent(random) < badPercent;
        const std::string count = bad && percent(random) < 60
                                      ? (percent(random) < 50 ? "x" : "12..5")
                                      : kCounts[random() % std::size(kCounts)];
        const std::string date = bad && count != "x" && count != "12..5"
                                     ? "2024-02-30"
                                     : kDates[random() % std::size(kDates)];
        const std::string site =
            noSiteRow && percent(random) < 3 ? " " : kSites[random() % std::size(kSites)];
        text += site + "," + kNotes[random() % std::size(kNotes)] + "," + date + "," + count +
                (percent(random) < 70 ? "\r\n" : "\n");
    }
    if (percent(random) < 10) {
        text += "\"never closed,2024-01-01,5\n";
    }
    return text;
}

TEST(SampleTableRuns, AnyCuttingAndAnyThreadsReadTheSame) {
    std::mt19937 random{4};
    for (int round = 0; round < 150; ++round) {
        const std::string text = randomTable(random);
        const std::string whole = summary(readSampleTable({text, "t.csv", "x"}, {}, {1 << 20, 1}));
        for (const std::size_t runBytes : {1UL, 7UL, 40UL, 150UL}) {
            for (const unsigned threads : {1U, 3U}) {
                ASSERT_EQ(summary(readSampleTable({text, "t.csv", "x"}, {}, {runBytes, threads})),
                          whole)
                    << "runs of " << runBytes << " on " << threads << " threads:\n"
                    << text;
            }
        }
    }
}

// The line numbers of messages count every line before, in runs checked by other threads too.
TEST(SampleTableRuns, ABadRowFarIntoTheTableIsNamedByItsLine) {
    std::string text = "Date,Count,Notes\n";
    for (int i = 0; i < 5000; ++i) {
        text += i % 7 == 0 ? "2024-01-01,1,\"two\nlines\"\n" : "2024-01-01,1,\n";
    }
    text += "2024-01-01,bad,\n2024-01-01,1,\n";
    const int lines = 1 + 5000 + 715;  // the header, a line a row, a second for every seventh
    const TableReadResult result = readSampleTable({text, "t.csv", "x"}, {}, {512, 4});
    ASSERT_TRUE(result.error);
    EXPECT_NE(result.error->text.find("on line " + std::to_string(lines + 1) + " of t.csv"),
              std::string::npos)
        << result.error->text;
    EXPECT_TRUE(result.sites.empty());
}

// Bad rows of many sites spread over many runs: each site's first bad row in the file is its
// error, whichever run and thread read it, and the good sites are read whole.
TEST(SampleTableRuns, EachSitesFirstBadRowIsItsErrorHoweverCut) {
    constexpr int kSites = 50;
    std::mt19937 random{22};
    std::string text = "Site,Date,Count\n";
    std::vector<int> firstBad(kSites, 0);
    std::vector<std::size_t> good(kSites, 0);
    std::vector<int> order;  // the sites by first row
    for (int line = 2; line < 4000; ++line) {
        const int site = static_cast<int>(random() % kSites);
        if (std::find(order.begin(), order.end(), site) == order.end()) {
            order.push_back(site);
        }
        // Sites 10 to 19 have bad rows, the first of each anywhere in the file.
        const bool bad = site >= 10 && site < 20 && random() % 40 == 0;
        const auto at = static_cast<std::size_t>(site);
        if (bad && firstBad[at] == 0) {
            firstBad[at] = line;
        }
        good[at] += bad ? 0 : 1;
        text += "Site " + std::to_string(site) + ",2024-01-15," +
                (bad ? std::string{"bad"} + std::to_string(line) : std::to_string(line)) + "\n";
    }
    ASSERT_EQ(order.size(), static_cast<std::size_t>(kSites));
    const std::string whole = summary(readSampleTable({text, "t.csv", "x"}, {}, {1 << 20, 1}));
    for (const std::size_t runBytes : {64UL, 1000UL, 20000UL}) {
        for (const unsigned threads : {1U, 4U}) {
            const TableReadResult result =
                readSampleTable({text, "t.csv", "x"}, {}, {runBytes, threads});
            ASSERT_EQ(summary(result), whole) << runBytes << " bytes, " << threads << " threads";
            ASSERT_FALSE(result.error) << result.error->text;
            ASSERT_EQ(result.sites.size(), order.size());
            for (std::size_t i = 0; i < order.size(); ++i) {
                const int site = order[i];
                const TableSite& read = result.sites[i];
                ASSERT_EQ(read.name, "Site " + std::to_string(site));
                ASSERT_EQ(read.samples.size(), good[static_cast<std::size_t>(site)]) << read.name;
                const int line = firstBad[static_cast<std::size_t>(site)];
                ASSERT_EQ(read.error.has_value(), line != 0) << read.name;
                if (line != 0) {
                    EXPECT_NE(
                        read.error->text.find("on line " + std::to_string(line) + " of t.csv"),
                        std::string::npos)
                        << read.error->text;
                    EXPECT_NE(read.error->text.find("Entry: 'bad" + std::to_string(line) + "'"),
                              std::string::npos)
                        << read.error->text;
                }
            }
        }
    }
}

TEST(SampleTableRuns, SitesAreInFirstAppearanceOrderAcrossRuns) {
    std::string text = "Site,Date,Count\n";
    std::vector<std::string> expected;
    for (int i = 0; i < 3000; ++i) {
        const std::string name = "Site " + std::to_string((i * 7919) % 1000);
        if (std::find(expected.begin(), expected.end(), name) == expected.end()) {
            expected.push_back(name);
        }
        text += name + ",2024-01-01," + std::to_string(i) + "\n";
    }
    const TableReadResult result = readSampleTable({text, "t.csv", "x"}, {}, {256, 8});
    ASSERT_FALSE(result.error) << result.error->text;
    ASSERT_EQ(result.sites.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(result.sites[i].name, expected[i]);
        ASSERT_EQ(result.sites[i].samples.size(), 3U);
        EXPECT_LT(result.sites[i].samples[0].count, result.sites[i].samples[1].count);
    }
}

// Thousands of sites, the later runs each holding a few of them: their samples are put in
// their places however far apart the sites' numbers are.
TEST(SampleTableRuns, ManySitesFewInARunKeepTheirSamplesInOrder) {
    constexpr int kSites = 6000;
    std::string text = "Site,Date,Count\n";
    for (int i = 0; i < kSites; ++i) {
        text += "Site " + std::to_string(i) + ",2024-01-01," + std::to_string(i) + "\n";
    }
    for (int i = kSites - 1; i >= 0; i -= 7) {
        text += "Site " + std::to_string(i) + ",2024-02-01," + std::to_string(kSites + i) + "\n";
    }
    for (const unsigned threads : {1U, 4U}) {
        const TableReadResult result = readSampleTable({text, "t.csv", "x"}, {}, {300, threads});
        ASSERT_FALSE(result.error) << result.error->text;
        ASSERT_EQ(result.sites.size(), static_cast<std::size_t>(kSites));
        for (int i = 0; i < kSites; ++i) {
            const TableSite& site = result.sites[static_cast<std::size_t>(i)];
            ASSERT_EQ(site.name, "Site " + std::to_string(i));
            const bool twice = (kSites - 1 - i) % 7 == 0;
            ASSERT_EQ(site.samples.size(), twice ? 2U : 1U) << site.name;
            EXPECT_EQ(site.samples[0].count, i);
            if (twice) {
                EXPECT_EQ(site.samples[1].count, kSites + i);
                EXPECT_EQ(site.latest, (SampleDate{2024, 2, 1}));
            }
        }
    }
}

class SampleTableFile : public testing::TempFolderTest {};

TEST_F(SampleTableFile, AFileReadsAsTheSameTextInMemory) {
    std::mt19937 random{9};
    for (int round = 0; round < 60; ++round) {
        const std::string text = randomTable(random);
        writeFile("table.csv", text);
        const std::string inMemory =
            summary(readSampleTable({text, "table.csv", "Named"}, {}, {1 << 20, 1}));
        for (const std::size_t runBytes : {1UL, 16UL, 100UL, std::size_t{1} << 20}) {
            ASSERT_EQ(summary(readSampleTableFile("table.csv", "Named", {}, {runBytes, 2})),
                      inMemory)
                << "blocks of " << runBytes << ":\n"
                << text;
        }
    }
}

// Each thread reads the stretch of the file it takes, and a run's lines are those that begin
// in its stretch: lines far longer than a stretch, stretches inside one line, lines of one
// byte and a last line with no line end read as the text in memory does.
TEST_F(SampleTableFile, StretchesOfAnySizeReadAsTheTextInMemory) {
    std::mt19937 random{31};
    for (int round = 0; round < 40; ++round) {
        std::string text = "Site,Sample date,Count,Notes\n";
        const int rows = std::uniform_int_distribution<int>{1, 30}(random);
        for (int r = 0; r < rows; ++r) {
            const auto note =
                std::string(random() % 4 == 0 ? 200 + random() % 300 : random() % 3, 'n');
            text += std::string(random() % 5 == 0 ? "\n" : "") + "S" +
                    std::to_string(random() % 4) + ",2024-01-" +
                    std::to_string(10 + random() % 19) + "," + std::to_string(random() % 500) +
                    "," + note + "\n";
        }
        if (random() % 2 == 0) {
            text.pop_back();  // no line end after the last line
        }
        writeFile("stretches.csv", text);
        const std::string inMemory =
            summary(readSampleTable({text, "stretches.csv", "x"}, {}, {1 << 20, 1}));
        for (const std::size_t runBytes : {1UL, 2UL, 5UL, 33UL, 128UL}) {
            for (const unsigned threads : {1U, 4U}) {
                ASSERT_EQ(
                    summary(readSampleTableFile("stretches.csv", "x", {}, {runBytes, threads})),
                    inMemory)
                    << "stretches of " << runBytes << " on " << threads << " threads:\n"
                    << text;
            }
        }
    }
}

TEST_F(SampleTableFile, AHeaderLongerThanABlockIsReadWhole) {
    const std::string text =
        "\xEF\xBB\xBF\"Site\nname\"," + std::string(300, ' ') + "Date,Count\r\nA,2024-01-01,5\r\n";
    writeFile("long.csv", text);
    const TableReadResult result = readSampleTableFile("long.csv", "x", {}, {8, 1});
    ASSERT_FALSE(result.error) << result.error->text;
    ASSERT_EQ(result.sites.size(), 1U);
    EXPECT_EQ(result.sites[0].name, "A");
}

TEST_F(SampleTableFile, AMissingFileIsAnOpenFailure) {
    const TableReadResult result = readSampleTableFile("missing.csv", "x");
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->caption, "Error");
    EXPECT_EQ(result.error->text,
              "Error opening MAC data file missing.csv: No such file or directory");
    EXPECT_FALSE(result.isTable);
    EXPECT_FALSE(std::filesystem::exists("missing.csv"));
}

TEST_F(SampleTableFile, AFolderIsAnOpenFailure) {
    std::filesystem::create_directory("folder.csv");
    EXPECT_TRUE(readSampleTableFile("folder.csv", "x").error);
}

}  // namespace
}  // namespace kelpwise
