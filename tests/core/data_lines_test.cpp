#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "common/text_file.h"
#include "data_outcome.h"
#include "mac/data_file_chunks.h"
#include "mac/mac_environment.h"

namespace kelpwise {
namespace {

using testing::expectSameOutcome;
using testing::sortedCounts;

// A random stretch of data lines as the import meets them: mostly good lines, some without
// a single field (skipped, but numbered), mixed line ends, and sometimes one bad line.
struct DataText {
    std::string text;
    std::size_t goodBeforeBad = 0;  // the samples in front of the bad line, or all of them
    int badDataline = 0;            // 0: no bad line
};

DataText randomDataText(std::mt19937& random) {
    static const char* const kBad[] = {"2003,2,30,5,A,S", "2003,1,1,abc,A,S", "1899,1,1,5,A,S",
                                       "2003,1,1,5,C,S",  "2003,1,1,5,A,X",   "2003,1,1,5",
                                       "2003,1,1,5 ,A,S"};
    static const char* const kSkipped[] = {"", "year,month,day", " ", "x,1,1,1,A,S"};
    static const char* const kCounts[] = {"0", "7", "<10", ">241", "12.5", "99999", "00031"};
    std::uniform_int_distribution<int> percent{0, 99};
    const int lines = std::uniform_int_distribution<int>{1, 300}(random);
    const int bad = percent(random) < 60 ? std::uniform_int_distribution<int>{1, lines}(random) : 0;
    DataText data;
    data.badDataline = bad;
    for (int n = 1; n <= lines; ++n) {
        std::string line;
        if (n == bad) {
            line = kBad[random() % std::size(kBad)];
        } else if (n > 1 && percent(random) < 5) {
            line = kSkipped[random() % std::size(kSkipped)];  // the first line is data
        } else {
            line = std::to_string(std::uniform_int_distribution<int>{1995, 2010}(random)) + "," +
                   std::to_string(std::uniform_int_distribution<int>{1, 12}(random)) + "," +
                   std::to_string(std::uniform_int_distribution<int>{1, 28}(random)) + "," +
                   kCounts[random() % std::size(kCounts)] + (percent(random) < 50 ? ",A," : ",b,") +
                   (percent(random) < 80 ? "S" : "d");
            if (bad == 0 || n < bad) {
                ++data.goodBeforeBad;
            }
        }
        data.text += line;
        if (n < lines || percent(random) < 50) {
            data.text += percent(random) < 50 ? "\r\n" : "\n";
        }
    }
    return data;
}

using Outcome = testing::DataOutcome;

// How the lines are cut up and shared out, and the dataline number of the first.
struct DataLinePlan {
    std::size_t runBytes = 0;
    unsigned threads = 0;
    std::int64_t firstDataline = 1;
};

// Reads `text` as the import does once it has found data line 1.
Outcome readAll(const std::string& text, const DataLinePlan& plan, Environment environment) {
    LineReader reader{text};
    std::string_view first;
    reader.readLine(first);
    Outcome outcome;
    outcome.read = readDataChunks(reader, first, macEnvironment(environment), outcome.samples,
                                  ChunkPlan{plan.runBytes, plan.threads}, plan.firstDataline);
    return outcome;
}

TEST(DataLines, HoweverTheLinesAreSharedOutTheOutcomeIsThatOfReadingThemInOrder) {
    const DataLinePlan inOrder{std::numeric_limits<std::size_t>::max(), 1};
    // One line a run, a few lines a run, many; on this thread and on several.
    const DataLinePlan plans[] = {{1, 1}, {1, 4}, {70, 3}, {700, 2}, {700, 8}};
    std::mt19937 random{2027};
    int withBadLine = 0;
    for (int file = 0; file < 40; ++file) {
        const DataText data = randomDataText(random);
        const Environment environment =
            file % 2 == 0 ? Environment::Freshwater : Environment::Marine;
        const Outcome expected = readAll(data.text, inOrder, environment);
        // The reading in order is itself what the lines say.
        ASSERT_EQ(expected.samples.size(), data.goodBeforeBad) << data.text;
        ASSERT_EQ(expected.read.error.has_value(), data.badDataline != 0) << data.text;
        if (expected.read.error) {
            ++withBadLine;
            EXPECT_NE(expected.read.error->text.find("dataline " +
                                                     std::to_string(data.badDataline) + "\n"),
                      std::string::npos)
                << expected.read.error->text;
        }
        for (const DataLinePlan& plan : plans) {
            SCOPED_TRACE("file " + std::to_string(file) + ", runs of " +
                         std::to_string(plan.runBytes) + " bytes on " +
                         std::to_string(plan.threads) + " threads");
            expectSameOutcome(readAll(data.text, plan, environment), expected);
        }
    }
    EXPECT_GT(withBadLine, 10);
    EXPECT_LT(withBadLine, 35);
}

TEST(DataLines, DatalineNumbersGoOnPastTheTopOfA32BitCount) {
    // Data line 1 numbered 2^31 - 2: then blank lines, and a bad line numbered 2^31 + 2.
    const std::string text = "2003,1,1,5,A,S\n\n\r\n\n2003,1,1,abc,A,S\n2003,1,2,5,A,S\n";
    const std::int64_t first = std::int64_t{INT32_MAX} - 1;
    const DataLinePlan plans[] = {{std::numeric_limits<std::size_t>::max(), 1, first},
                                  {1, 1, first},
                                  {1, 4, first},
                                  {20, 3, first}};
    for (const DataLinePlan& plan : plans) {
        SCOPED_TRACE("runs of " + std::to_string(plan.runBytes) + " bytes on " +
                     std::to_string(plan.threads) + " threads");
        const Outcome bad = readAll(text, plan, Environment::Freshwater);
        ASSERT_TRUE(bad.read.error);
        EXPECT_EQ(bad.read.error->text,
                  "Invalid Escherichia Coli value entered on dataline 2147483650\n'abc' - Entry "
                  "Invalid! Importing of datafile aborted.");
        EXPECT_EQ(bad.read.lastDataline, 2147483650);
        const Outcome good =
            readAll("2003,1,1,5,A,S\n\n\n\n2003,1,2,5,A,S", plan, Environment::Freshwater);
        EXPECT_FALSE(good.read.error);
        EXPECT_EQ(good.read.lastDataline, 2147483650);
    }
}

TEST(DataLines, TheWindowHoldsTheFiveLatestSeasonsThoughOlderOnesCameLater) {
    // The latest season first, then samples of every season before it, in runs of one line.
    std::string text = "2010,1,1,100,A,S\n";
    for (int year = 2009; year >= 2000; --year) {
        text += std::to_string(year) + ",1,1," + std::to_string(year - 1990) + ",A,S\n";
    }
    const Outcome outcome = readAll(text, DataLinePlan{1, 3}, Environment::Freshwater);
    ASSERT_FALSE(outcome.read.error);
    EXPECT_EQ(outcome.read.latestSeason, 2010);
    const SeasonWindow window = outcome.read.window();
    EXPECT_EQ(sortedCounts(window), (std::vector<double>{16, 17, 18, 19, 100}));
    for (const AnnualExceedanceRow& row : window.rows) {
        EXPECT_EQ(row.sampleSize, 1);
    }
}

}  // namespace
}  // namespace kelpwise
