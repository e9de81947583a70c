// The table reader read whole on one worker against cut into chunks: on every file of
// tests/data and on generated tables, at many chunk sizes and numbers of workers, from memory
// and from a file, and with its samples kept compact and made MacSamples a site at a time, all
// must give the same sites, samples, messages and columns.
#include "table/table_reader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "../fuzz/table_outcome.h"
#include "common/text_file.h"
#include "table/sample_table.h"
#include "temp_folder.h"

namespace kelpwise {
namespace {

// The readings each text is put through: chunk sizes from one byte (a chunk a line, and many
// a quoted entry) to past the text, on one worker and on several.
constexpr std::array<ChunkPlan, 6> kPlans{ChunkPlan{1, 1},  ChunkPlan{1, 3},
                                          ChunkPlan{7, 4},  ChunkPlan{61, 1},
                                          ChunkPlan{61, 4}, ChunkPlan{std::size_t{1} << 20, 4}};

const std::array<TableOptions, 2> kOptions{
    TableOptions{.monthFirst = false, .environment = Environment::Freshwater},
    TableOptions{.monthFirst = true, .environment = Environment::Marine}};

struct Counts {
    std::size_t tables = 0;      // read as tables with sites
    std::size_t stopped = 0;     // stopped by an error
    std::size_t siteFaults = 0;  // sites with a bad row
    std::size_t samples = 0;
};

// Reads `text` (also at `path`, where it is written) whole on one worker, and at every plan;
// every difference is a failure.
void expectReadAlike(const std::string& text, const std::string& path, Counts& counts) {
    for (const TableOptions& options : kOptions) {
        const TableReadResult whole =
            readSampleTable({text, path, "One Beach"}, options, {text.size() + 1, 1});
        counts.tables += whole.sites.empty() ? 0 : 1;
        counts.stopped += whole.error ? 1 : 0;
        for (const TableSite& site : whole.sites) {
            counts.siteFaults += site.error ? 1 : 0;
            counts.samples += site.samples.size();
        }
        for (const ChunkPlan& plan : kPlans) {
            SCOPED_TRACE(path + ", chunks of " + std::to_string(plan.chunkBytes) + " bytes on " +
                         std::to_string(plan.threads) + " workers, month first " +
                         std::to_string(options.monthFirst));
            EXPECT_EQ(outcome::tableDifference(
                          whole, readSampleTable({text, path, "One Beach"}, options, plan)),
                      "")
                << "from memory";
            EXPECT_EQ(outcome::tableDifference(
                          whole, readSampleTableFile(path, "One Beach", options, plan)),
                      "")
                << "from the file";
            const CompactTable compact = readCompactTable({text, path, "One Beach"}, options, plan);
            ASSERT_EQ(compact.table.sites.size(), whole.sites.size());
            for (std::size_t site = 0; site < whole.sites.size(); ++site) {
                std::vector<MacSample> samples(compact.counts[site]);
                compact.expandSite(site, samples.data());
                ASSERT_EQ(samples.size(), whole.sites[site].samples.size());
                for (std::size_t i = 0; i < samples.size(); ++i) {
                    ASSERT_EQ(outcome::sampleDifference(samples[i], whole.sites[site].samples[i]),
                              "")
                        << "site " << site << ", sample " << i << ", a site at a time";
                }
            }
        }
    }
}

TEST(TableReaderTest, ReadsEveryFixtureAlikeHoweverCut) {
    Counts counts;
    std::size_t files = 0;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator{std::string{KELPWISE_TEST_DATA}}) {
        if (!entry.is_regular_file() || entry.file_size() > (std::size_t{4} << 20)) {
            continue;
        }
        const std::string path = entry.path().string();
        expectReadAlike(readWholeFile(path).value(), path, counts);
        ++files;
    }
    // The fixtures hold tables of several sites, bad rows and files that are no table.
    EXPECT_GT(files, 40U);
    EXPECT_GT(counts.tables, 10U);
    EXPECT_GT(counts.stopped, 10U);
    EXPECT_GT(counts.siteFaults, 0U);
}

// ---- Generated tables ----

class TableMaker {
public:
    explicit TableMaker(unsigned seed) : random_(seed) {}

    std::string make() {
        separator_ = std::array{',', ';', '\t'}[pick(3)];
        lineEnd_ = pick(3) == 0 ? "\r\n" : "\n";
        std::string text = pick(4) == 0 ? "\xEF\xBB\xBF" : "";
        for (std::size_t blank = pick(3) == 0 ? pick(3) + 1 : 0; blank > 0; --blank) {
            text += pick(2) == 0 ? " \t" + lineEnd_ : lineEnd_;
        }
        kind_ = pick(4);
        const std::string header = headerLine();
        text += header;
        sites_.clear();
        for (std::size_t site = pick(6) + 1; site > 0; --site) {
            sites_.push_back(siteName());
        }
        const std::size_t rows = pick(4) == 0 ? pick(400) : pick(40);
        const std::size_t badAt = pick(3) == 0 ? pick(rows + 1) : SIZE_MAX;
        for (std::size_t row = 0; row < rows; ++row) {
            if (row == badAt) {
                text += badRow();
            } else if (pick(40) == 0) {
                text += std::string(pick(3), ' ') + lineEnd_;  // a blank row
            } else if (pick(80) == 0) {
                text += header;  // a second export pasted below the first
            } else {
                text += goodRow();
            }
        }
        if (pick(12) == 0) {
            text += std::string{sites_[0]} + separator_ + "\"2024-01-01" + lineEnd_ + "7";
        }
        return text;
    }

private:
    std::size_t pick(std::size_t below) {
        return std::uniform_int_distribution<std::size_t>{0, below - 1}(random_);
    }
    std::string cell(const std::string& text) {
        // Quoted where it must be, and now and then where it need not be.
        if (text.find_first_of(std::string{separator_} + "\"\n") != std::string::npos ||
            pick(6) == 0) {
            std::string quoted = "\"";
            for (const char c : text) {
                quoted += c == '"' ? std::string{"\"\""} : std::string{c};
            }
            return quoted + "\"";
        }
        return text;
    }
    std::string line(const std::vector<std::string>& cells) {
        std::string text;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            text += (i == 0 ? "" : std::string{separator_}) + cell(cells[i]);
        }
        return text + lineEnd_;
    }
    std::string siteName() {
        static const std::array<const char*, 8> kNames{
            "North Beach", "Sunny Cove, North", "Weir", "Pier \"Old\"", "Two\nLines",
            "CENTRO",      "Strand Ost",        "Bay 1"};
        return kNames[pick(kNames.size())];
    }
    // 0: wide with method and depth; 1: places; 2: a long export; 3: no site column.
    std::string headerLine() {
        switch (kind_) {
            case 0:
                return line({"Site", "Sample Date", "E. coli (MPN/100 mL)", "Enterococci", "Method",
                             "Depth"});
            case 1:
                return line({"City", "Beach", "Date", "Enterococcus", "E. coli"});
            case 2:
                return line({"Site", "Sample_Date", "Parameter", "Result", "Unit", "Lab_Qualifier",
                             "Reporting_Limit"});
            default:
                return line({"Date", "Count"});
        }
    }
    std::string date() {
        const std::string year = std::to_string(2015 + pick(10));
        const std::string month = std::to_string(1 + pick(12));
        const std::string day = std::to_string(1 + pick(28));
        switch (pick(4)) {
            case 0:
                return day + "/" + month + "/" + year;
            case 1:
                return year + "-" + (month.size() == 1 ? "0" : "") + month + "-" +
                       (day.size() == 1 ? "0" : "") + day + "T10:15";
            default:
                return year + "-" + (month.size() == 1 ? "0" : "") + month + "-" +
                       (day.size() == 1 ? "0" : "") + day;
        }
    }
    std::string count() {
        static const std::array<const char*, 6> kCounts{"<10", ">2419.6", "15.7",
                                                        "0",   "40",      "1200"};
        return pick(3) == 0 ? kCounts[pick(kCounts.size())] : std::to_string(pick(5000));
    }
    std::string goodRow() {
        const std::string& site = sites_[pick(sites_.size())];
        switch (kind_) {
            case 0:
                return line({site, date(), count(), count(), std::array{"A", "B", "", "a"}[pick(4)],
                             std::array{"S", "D", "", "d"}[pick(4)]});
            case 1:
                return line({std::array{"SANTOS", "ITANHAÉM", ""}[pick(3)], site, date(), count(),
                             count()});
            case 2: {
                static const std::array<const char*, 4> kParameters{"E. coli", "Enterococci",
                                                                    "Escherichia coli", "pH"};
                const std::size_t qualifier = pick(6);
                return line({site, date(), kParameters[pick(kParameters.size())],
                             qualifier == 0 ? "" : count(),
                             pick(5) == 0 ? "cfu/100ml" : "MPN/100 mL", qualifier <= 1 ? "U" : "",
                             qualifier == 0 && pick(2) == 0 ? "" : "10"});
            }
            default:
                return line({date(), count()});
        }
    }
    std::string badRow() {
        const std::string& site = sites_[pick(sites_.size())];
        switch (pick(5)) {
            case 0:  // a date that is no day
                return kind_ == 3 ? line({"31/02/2024", "5"})
                                  : line({site, "2024-02-31", "5", "5"});
            case 1:  // a count that is no count
                return kind_ == 3 ? line({"2024-03-01", "many"})
                                  : line({site, "2024-03-01", "many", "x"});
            case 2:  // no site
                return line({"", date(), count(), count()});
            case 3:  // fewer cells than the columns
                return line({site});
            default:  // a quote never closed
                return std::string{"\"unclosed"} + separator_ + date() + lineEnd_;
        }
    }

    std::mt19937 random_;
    char separator_ = ',';
    std::string lineEnd_ = "\n";
    std::size_t kind_ = 0;
    std::vector<std::string> sites_;
};

class TableReaderFileTest : public testing::TempFolderTest {};

TEST_F(TableReaderFileTest, ReadsGeneratedTablesAlikeHoweverCut) {
    Counts counts;
    for (unsigned seed = 1; seed <= 60; ++seed) {
        TableMaker maker{seed};
        const std::string text = maker.make();
        const std::string path = "table-" + std::to_string(seed) + ".csv";
        writeFile(path, text);
        expectReadAlike(text, path, counts);
        if (::testing::Test::HasFailure()) {
            ADD_FAILURE() << "the first table that differs (seed " << seed << "):\n" << text;
            break;
        }
    }
    // The tables made are of every outcome: sites read, sites failed, tables stopped.
    EXPECT_GT(counts.tables, 40U);
    EXPECT_GT(counts.siteFaults, 5U);
    EXPECT_GT(counts.stopped, 15U);
    EXPECT_GT(counts.samples, 2000U);
}

// Chunks of every size over a short table whose quoted entries hold line ends, and whose bad
// rows fail a site early and stop the table late: however the table is cut, the carried
// record, the first bad row of each site and the line numbers come out the same.
TEST_F(TableReaderFileTest, EveryChunkSizeGivesTheSameOutcome) {
    const std::vector<std::string> tables{
        "Site,Date,Count\n\"Two\nLines\",2024-01-02,5\nWeir,2024-02-31,5\n\"Two\nLines\","
        "2024-01-03,\"7\"\nWeir,2024-01-04,8\n\"Pier\",2024-01-05,\"\"\"9\"\n",
        "\xEF\xBB\xBF\n \nSite;Date;Count\r\nA;1.2.2024;5\r\nB;\"2.2.2024\r\n\";6\r\nA;x;1\r\n"
        "B;3.2.2024;<1\r\n;4.2.2024;2\r\nA;5.2.2024;3\r\n",
        "Site\tDate\tCount\n\"open\n\n\n\tentry\t2024-01-01\t5\n",
    };
    Counts counts;
    for (std::size_t t = 0; t < tables.size(); ++t) {
        const std::string& text = tables[t];
        const std::string path = "cut-" + std::to_string(t) + ".csv";
        writeFile(path, text);
        const TableReadResult whole =
            readSampleTable({text, path, "One Beach"}, {}, {text.size(), 1});
        for (std::size_t chunkBytes = 1; chunkBytes <= text.size() + 1; ++chunkBytes) {
            SCOPED_TRACE(path + ", chunks of " + std::to_string(chunkBytes));
            EXPECT_EQ(outcome::tableDifference(
                          whole, readSampleTable({text, path, "One Beach"}, {}, {chunkBytes, 3})),
                      "");
            EXPECT_EQ(outcome::tableDifference(
                          whole, readSampleTableFile(path, "One Beach", {}, {chunkBytes, 2})),
                      "");
        }
        counts.stopped += whole.error ? 1 : 0;
    }
    EXPECT_EQ(counts.stopped, 2U);  // the second table stops at its row without a site
}

// What a table keeps of its chunks is room for the samples read, and no more: a chunk's room is
// never sized from its bytes, and what a worker uses again from chunk to chunk is not kept.
TEST_F(TableReaderFileTest, KeepsRoomForTheSamplesReadOnly) {
    std::string text = "Site,Date,Count,Notes\n";
    std::size_t rows = 0;
    for (int day = 1; day <= 28; ++day) {
        for (int site = 0; site < 60; ++site, ++rows) {
            // Long notes make a chunk's bytes many times its samples' room.
            text += "Beach " + std::to_string(site) + ",2024-03-" + (day < 10 ? "0" : "") +
                    std::to_string(day) + "," + std::to_string(site * day % 500) + "," +
                    std::string(static_cast<std::size_t>(site % 7) * 40, 'n') + "\n";
        }
    }
    writeFile("kept.csv", text);
    for (const ChunkPlan& plan : {ChunkPlan{1U << 12, 1}, ChunkPlan{1U << 12, 4},
                                  ChunkPlan{1U << 16, 3}, ChunkPlan{text.size() + 1, 1}}) {
        SCOPED_TRACE("chunks of " + std::to_string(plan.chunkBytes) + " bytes on " +
                     std::to_string(plan.threads) + " workers");
        for (const bool fromFile : {false, true}) {
            const CompactTable compact = fromFile
                                             ? readCompactTableFile("kept.csv", "x", {}, plan)
                                             : readCompactTable({text, "kept.csv", "x"}, {}, plan);
            ASSERT_FALSE(compact.table.error.has_value());
            ASSERT_EQ(compact.table.sites.size(), 60U);
            std::size_t kept = 0;
            for (const std::vector<TableSample>& chunk : compact.chunks) {
                EXPECT_EQ(chunk.capacity(), chunk.size()) << (fromFile ? "from the file" : "");
                kept += chunk.size();
            }
            EXPECT_EQ(kept, rows);
        }
    }
}

// A read that fails is an error, never the end of the table: the same message, with the
// system's reason, however the file is cut up.
TEST(TableReaderTest, AFailedReadIsAnErrorHoweverCut) {
    if (!std::filesystem::exists("/proc/self/mem")) {
        GTEST_SKIP() << "no /proc/self/mem here";
    }
    for (const ChunkPlan& plan : kPlans) {
        SCOPED_TRACE("chunks of " + std::to_string(plan.chunkBytes));
        const TableReadResult read = readSampleTableFile("/proc/self/mem", "x", {}, plan);
        ASSERT_TRUE(read.error.has_value());
        EXPECT_EQ(read.error->caption, "Error");
        EXPECT_EQ(read.error->text,
                  "Error reading MAC data file /proc/self/mem: " + systemErrorText(EIO));
        EXPECT_TRUE(read.sites.empty());
    }
}

// The chunks of a file whose reads fail: none is handed out as if the file ended there, and
// the system's reason is kept.
TEST(TableReaderTest, FileChunksKeepTheErrorOfAFailedRead) {
    const int folder = ::open(KELPWISE_TEST_DATA, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    FileChunks chunks{folder, 0, 100, 10};
    Chunk chunk;
    ASSERT_TRUE(chunks.take(chunk));
    chunks.read(chunk);
    EXPECT_TRUE(chunk.end);
    EXPECT_TRUE(chunk.text.empty());
    EXPECT_EQ(chunks.readError(), EISDIR);
    ::close(folder);
}

}  // namespace
}  // namespace kelpwise
