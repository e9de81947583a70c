// The data file's lines read through the chunk reader in one chunk on one worker, as reading
// them one after the other does, and cut up otherwise: from memory and from a source read in
// small pieces (lines across blocks, a read that fails, a line too long), at many chunk sizes
// and numbers of workers, all give the same samples, seasons, latest season, last dataline
// and message.
#include "mac/data_file_chunks.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#if __has_include(<sanitizer/asan_interface.h>)
#include <sanitizer/asan_interface.h>
#endif
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "common/text_file.h"
#include "data_outcome.h"
#include "mac/line_field_scan.h"
#include "mac/mac_assessment.h"
#include "mac/mac_environment.h"

#ifndef ASAN_UNPOISON_MEMORY_REGION
#define ASAN_UNPOISON_MEMORY_REGION(at, size) static_cast<void>((at), (size))
#endif

namespace kelpwise {
namespace {

using testing::expectSameOutcome;

std::string dataText(std::mt19937& random) {
    static const std::array<const char*, 8> kBad{
        "2003,2,30,5,A,S", "2003,1,1,abc,A,S", "1899,1,1,5,A,S",  "2003,1,1,5,C,S",
        "2003,1,1,5,A,X",  "2003,1,1,5",       "2003,1,1,5 ,A,S", "2003,1,1,123456789012,A,S"};
    static const std::array<const char*, 5> kSkipped{"", "year,month,day", " ", "x,1,1,1,A,S",
                                                     "\r"};
    static const std::array<const char*, 8> kCounts{"0",    "7",     "<10",   ">241",
                                                    "12.5", "99999", "00031", "7abc"};
    const auto pick = [&](std::size_t below) {
        return std::uniform_int_distribution<std::size_t>{0, below - 1}(random);
    };
    const std::size_t lines = pick(5) == 0 ? pick(3000) + 1 : pick(200) + 1;
    const std::size_t bad = pick(2) == 0 ? pick(lines) + 1 : 0;
    std::string text;
    for (std::size_t n = 1; n <= lines; ++n) {
        if (n == bad) {
            text += kBad[pick(kBad.size())];
        } else if (n > 1 && pick(20) == 0) {
            text += kSkipped[pick(kSkipped.size())];
        } else {
            text += std::to_string(1995 + pick(20)) + "," + std::to_string(1 + pick(12)) + "," +
                    std::to_string(1 + pick(28)) + "," + kCounts[pick(kCounts.size())] +
                    (pick(2) == 0 ? ",A," : ",b,") + (pick(5) == 0 ? "d" : "S");
        }
        if (n < lines || pick(2) == 0) {
            text += pick(2) == 0 ? "\r\n" : "\n";
        }
    }
    return text;
}

using Outcome = testing::DataOutcome;

enum class Reader { InOrder, Chunks };

// Reads `text` as the import does once it has found data line 1: from a source handing out
// `piece` bytes a read (failing after `failAfter`), with lines up to `lineLimit`.
Outcome readAll(const std::string& text, Reader way, const ChunkPlan& plan, std::size_t piece,
                std::size_t failAfter, std::size_t lineLimit, Environment environment) {
    LineReader reader{std::make_unique<MemorySource>(text, piece, failAfter), lineLimit, 64};
    std::string_view first;
    Outcome outcome;
    if (!reader.readLine(first)) {
        return outcome;
    }
    const MacEnvironment& constants = macEnvironment(environment);
    outcome.read = way == Reader::InOrder
                       ? readDataChunks(reader, first, constants, outcome.samples,
                                        ChunkPlan{std::numeric_limits<std::size_t>::max(), 1})
                       : readDataChunks(reader, first, constants, outcome.samples, plan);
    outcome.stop = reader.stop();
    return outcome;
}

TEST(DataFileChunks, ReadsDataLinesAsReadingThemInOrderDoes) {
    const std::array<ChunkPlan, 6> plans{ChunkPlan{1, 1},   ChunkPlan{1, 4},
                                         ChunkPlan{70, 3},  ChunkPlan{700, 1},
                                         ChunkPlan{700, 8}, ChunkPlan{std::size_t{1} << 20, 4}};
    constexpr std::size_t kNever = MemorySource::kNever;
    std::mt19937 random{2031};
    int withError = 0;
    int stoppedByReader = 0;
    std::size_t samples = 0;
    for (int file = 0; file < 60; ++file) {
        const std::string text = dataText(random);
        const Environment environment =
            file % 2 == 0 ? Environment::Freshwater : Environment::Marine;
        // Whole; in pieces of a few bytes; failing part way; with a line limit some lines pass.
        const std::size_t piece = file % 3 == 0 ? kNever : 1 + random() % 50;
        const std::size_t failAfter = file % 5 == 1 ? random() % (text.size() + 1) : kNever;
        const std::size_t lineLimit = file % 7 == 2 ? 14 : LineReader::kLineLimit;
        const Outcome expected =
            readAll(text, Reader::InOrder, {}, piece, failAfter, lineLimit, environment);
        withError += expected.read.error ? 1 : 0;
        stoppedByReader +=
            expected.stop == ReadStop::ReadError || expected.stop == ReadStop::LineTooLong ? 1 : 0;
        samples += expected.samples.size();
        for (const ChunkPlan& plan : plans) {
            SCOPED_TRACE("file " + std::to_string(file) + ", chunks of " +
                         std::to_string(plan.chunkBytes) + " bytes on " +
                         std::to_string(plan.threads) + " workers");
            expectSameOutcome(
                readAll(text, Reader::Chunks, plan, piece, failAfter, lineLimit, environment),
                expected);
        }
    }
    // The files are of every outcome: a bad line, a reader stopped, all read.
    EXPECT_GT(withError, 15);
    EXPECT_GT(stoppedByReader, 5);
    EXPECT_GT(samples, 10000U);
}

// The lines cut as the line reader cuts them, one by one, each checked by the row rule: what
// the chunks' own cutting of their lines, many at a time, must give.
Outcome readLineByLine(const std::string& text) {
    LineReader reader{text};
    Outcome outcome;
    std::string_view line;
    reader.readLine(line);
    int latestSeason = 0;
    for (std::int64_t n = 1; reader.readLine(line); ++n) {
        outcome.read.lastDataline = n;
        const DataLineFields fields = scanDataLine(line);
        MacSample sample;
        if (fields.fieldsRead == 0) {
            continue;
        }
        if (const auto fault = checkDataLine(fields, sample, latestSeason)) {
            outcome.read.error = describeFault(*fault, std::string{line}, n,
                                               macEnvironment(Environment::Freshwater));
            break;
        }
        outcome.samples.push_back(sample);
    }
    outcome.read.latestSeason = latestSeason;
    return outcome;
}

TEST(DataFileChunks, CutsLinesAsTheLineReaderDoes) {
    // Line ends of every kind, lines of every length about the 32 bytes looked at at once.
    const std::array<const char*, 6> ends{"\n", "\r\n", "\r\r\n", "\r", "\n\n", ""};
    std::mt19937 random{7411};
    for (int file = 0; file < 200; ++file) {
        std::string text = "Beach";
        const int lines = static_cast<int>(random() % 60);
        for (int n = 0; n < lines; ++n) {
            text += ends[random() % (ends.size() - 1)];
            // One count in forty is bad, and one line in forty has no depth: each stops the
            // reading with its line's message, which a CR left on the line would change.
            const std::string count(1 + random() % 11, static_cast<char>('1' + random() % 9));
            text += std::string(random() % 4, ' ') + "2003," + std::to_string(1 + random() % 12) +
                    ",1" + std::string(random() % 2, '0') + "," + count +
                    (random() % 40 == 0 ? "?" : "") + (random() % 40 == 0 ? ",A," : ",A,S");
            if (random() % 9 == 0) {
                text += std::string(random() % 40, random() % 2 == 0 ? ' ' : 'x');
            }
        }
        text += ends[random() % ends.size()];
        const Outcome expected = readLineByLine(text);
        for (const ChunkPlan& plan :
             {ChunkPlan{1, 1}, ChunkPlan{40, 1}, ChunkPlan{40, 3}, ChunkPlan{}}) {
            SCOPED_TRACE("file " + std::to_string(file) + ", chunks of " +
                         std::to_string(plan.chunkBytes));
            // A file's reader holds the bytes that follow a chunk, which are no part of it.
            LineReader reader{
                std::make_unique<MemorySource>(text, MemorySource::kNever, MemorySource::kNever),
                LineReader::kLineLimit, 64};
            Outcome actual;
            std::string_view first;
            reader.readLine(first);
            if (!reader.readLine(first)) {
                continue;
            }
            actual.read = readDataChunks(reader, first, macEnvironment(Environment::Freshwater),
                                         actual.samples, plan);
            ASSERT_EQ(actual.read.error.has_value(), expected.read.error.has_value());
            if (expected.read.error) {
                EXPECT_EQ(actual.read.error->text, expected.read.error->text);
            }
            EXPECT_EQ(actual.read.lastDataline, expected.read.lastDataline);
            EXPECT_EQ(actual.read.latestSeason, expected.read.latestSeason);
            ASSERT_EQ(actual.samples.size(), expected.samples.size());
            for (std::size_t i = 0; i < expected.samples.size(); ++i) {
                EXPECT_EQ(actual.samples[i].countText, expected.samples[i].countText);
                EXPECT_EQ(actual.samples[i].month, expected.samples[i].month);
                EXPECT_EQ(actual.samples[i].day, expected.samples[i].day);
            }
        }
    }
}

TEST(DataFileChunks, DatalineNumbersGoOnPastTheTopOfA32BitCount) {
    const std::string text = "2003,1,1,5,A,S\n\n\r\n\n2003,1,1,abc,A,S\n2003,1,2,5,A,S\n";
    const std::int64_t first = std::int64_t{INT32_MAX} - 1;
    for (const ChunkPlan& plan : {ChunkPlan{1, 1}, ChunkPlan{1, 4}, ChunkPlan{20, 3}}) {
        LineReader reader{text};
        std::string_view line;
        reader.readLine(line);
        std::vector<MacSample> samples;
        const DataLinesRead read = readDataChunks(
            reader, line, macEnvironment(Environment::Freshwater), samples, plan, first);
        ASSERT_TRUE(read.error);
        EXPECT_EQ(read.error->text,
                  "Invalid Escherichia Coli value entered on dataline 2147483650\n'abc' - Entry "
                  "Invalid! Importing of datafile aborted.");
        EXPECT_EQ(read.lastDataline, 2147483650);
        EXPECT_EQ(samples.size(), 1U);
    }
}

// The search for the first data line, line by line as the import did before it ran on the
// workers: below the first line (the site's), the first line that begins with a valid date
// (in a combined file, below the MAC section heading), then the data lines from it.
struct Search {
    bool found = false;
    std::int64_t linesSearched = 0;
    Outcome outcome;
};

Search searchLineByLine(const std::string& text, bool belowHeading, std::size_t piece,
                        std::size_t failAfter, std::size_t lineLimit) {
    LineReader reader{std::make_unique<MemorySource>(text, piece, failAfter), lineLimit, 64};
    Search search;
    std::string_view line;
    reader.readLine(line);  // the site's line
    bool inDataPart = !belowHeading;
    while (!search.found && reader.readLine(line)) {
        if (!inDataPart) {
            inDataPart = line == kMacSectionHeading;
            ++search.linesSearched;
        } else if (beginsWithValidDate(line)) {
            search.found = true;
        } else {
            ++search.linesSearched;
        }
    }
    if (search.found) {
        search.outcome.read = readDataChunks(reader, line, macEnvironment(Environment::Freshwater),
                                             search.outcome.samples, ChunkPlan{1, 1});
    }
    search.outcome.stop = reader.stop();
    return search;
}

// The engine's search after the site's line, read from `reader`: `find(samples, search)` runs
// it. Without samples kept, `search.outcome.samples` holds what it held before: `unkept`.
template <typename Find>
std::pair<Search, FoundDataLines> searchAfterSiteLine(LineReader& reader, bool belowHeading,
                                                      const std::vector<MacSample>* unkept,
                                                      Find&& find) {
    Search search;
    if (unkept != nullptr) {
        search.outcome.samples = *unkept;
    }
    std::string_view line;
    reader.readLine(line);
    int starts = 0;
    FoundDataLines found =
        find(search.outcome.samples,
             DataSearch{belowHeading, [&starts] { ++starts; }, unkept == nullptr});
    EXPECT_EQ(starts, found.found ? 1 : 0);
    search.found = found.found;
    search.linesSearched = found.linesSearched;
    search.outcome.read = std::move(found.read);
    return {std::move(search), std::move(found)};
}

Search searchOnChunks(const std::string& text, bool belowHeading, std::size_t piece,
                      std::size_t failAfter, std::size_t lineLimit, const ChunkPlan& plan,
                      const std::vector<MacSample>* unkept = nullptr) {
    LineReader reader{std::make_unique<MemorySource>(text, piece, failAfter), lineLimit, 64};
    auto [search, found] = searchAfterSiteLine(
        reader, belowHeading, unkept, [&](std::vector<MacSample>& samples, DataSearch how) {
            return findDataChunks(reader, macEnvironment(Environment::Freshwater), samples,
                                  std::move(how), plan);
        });
    search.outcome.stop = reader.stop();
    return search;
}

// The text laid out in this process's memory and read through /proc/self/mem as a file,
// each chunk by its worker: where `failAfter` lies inside the text, the page from there is a
// page of an empty file, which cannot be read, so every read of it fails as a damaged disk's
// would (a read up to it gives the bytes before). It stays mapped so that no other mapping
// can take its place while the workers read.
class TextInMemoryFile {
public:
    TextInMemoryFile(const std::string& text, std::size_t failAfter) : size_(text.size()) {
        page_ = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
        mapped_ = (text.size() / page_ + 2) * page_;
        void* const at =
            ::mmap(nullptr, mapped_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (at == MAP_FAILED) {
            return;
        }
        base_ = static_cast<char*>(at);
        // Fresh pages may lie where a thread's stack was, which an address checker still
        // marks as out of bounds.
        ASAN_UNPOISON_MEMORY_REGION(base_, mapped_);
        std::copy(text.begin(), text.end(), base_);
        if (failAfter < text.size()) {
            failAt_ = (failAfter + page_ - 1) / page_ * page_;
            const int empty = ::memfd_create("hole", MFD_CLOEXEC);
            if (empty < 0 || ::mmap(base_ + failAt_, page_, PROT_READ, MAP_SHARED | MAP_FIXED,
                                    empty, 0) == MAP_FAILED) {
                failAt_ = std::numeric_limits<std::size_t>::max();
            }
            if (empty >= 0) {
                ::close(empty);
            }
            if (failAt_ == std::numeric_limits<std::size_t>::max()) {
                return;  // no file then: the case is not read so
            }
        }
        file_ = ::open("/proc/self/mem", O_RDONLY | O_CLOEXEC);
    }
    TextInMemoryFile(const TextInMemoryFile&) = delete;
    TextInMemoryFile& operator=(const TextInMemoryFile&) = delete;
    ~TextInMemoryFile() {
        if (file_ >= 0) {
            ::close(file_);
        }
        if (base_ != nullptr) {
            // Unmapping a stretch that holds the hole unmaps the rest.
            ::munmap(base_, mapped_);
        }
    }
    [[nodiscard]] bool open() const { return file_ >= 0; }
    [[nodiscard]] int file() const { return file_; }
    [[nodiscard]] std::uint64_t offset() const { return reinterpret_cast<std::uintptr_t>(base_); }
    [[nodiscard]] std::uint64_t end() const { return offset() + size_; }
    // Where the reads begin to fail, as a byte of the text; kNever when no read of it does.
    [[nodiscard]] std::size_t failAt() const {
        return failAt_ < size_ ? failAt_ : MemorySource::kNever;
    }

private:
    std::size_t size_;
    std::size_t page_ = 0;
    std::size_t mapped_ = 0;
    std::size_t failAt_ = std::numeric_limits<std::size_t>::max();
    char* base_ = nullptr;
    int file_ = -1;
};

// As the import reads a regular file: its first line through a reader, the rest in chunks of
// the file read by the workers.
Search searchInFile(const TextInMemoryFile& file, const std::string& text, bool belowHeading,
                    std::size_t lineLimit, const ChunkPlan& plan,
                    const std::vector<MacSample>* unkept = nullptr) {
    LineReader reader{std::make_unique<MemorySource>(text, MemorySource::kNever, file.failAt()),
                      lineLimit, 64};
    auto [search, found] = searchAfterSiteLine(
        reader, belowHeading, unkept, [&](std::vector<MacSample>& samples, DataSearch how) {
            return findDataChunks(file.file(), file.offset() + reader.bytesTaken(), file.end(),
                                  lineLimit, macEnvironment(Environment::Freshwater), samples,
                                  std::move(how), plan);
        });
    search.outcome.stop = found.stop;
    if (found.stop == ReadStop::ReadError) {
        EXPECT_EQ(found.readError, EIO);
    }
    return search;
}

// What stopped the reader, as the import tells it: a failure, or nothing.
ReadStop failureOf(ReadStop stop) {
    return stop == ReadStop::ReadError || stop == ReadStop::LineTooLong ? stop : ReadStop::None;
}

TEST(DataFileChunks, FindsTheFirstDataLineAsReadingLineByLineDoes) {
    const std::string heading = kMacSectionHeading;
    const std::string before =
        "Site,Sample Date,E. coli\nBeach 1,2020-01-01T10:00,61\n\n2020-13-01,5\n,2003,1,1\n";
    const std::string data = "2003,1,1,5,A,S\n2003,1,2,7,A,S\n2004,6,1,<10,A,d\n";
    const std::string longLine(80, 'x');  // the limit is a byte less: longer than the heading
    std::string deep = "Beach,North\n";
    std::string manyData;
    for (int i = 0; i < 300; ++i) {
        deep += before;
        manyData += data;
    }
    // Lines whose first bytes may or may not begin a date (blanks, control characters, a sign,
    // '*', a quote, a byte-order mark, a comma), each after a line of every length, so that
    // they begin at every place of the 32 bytes the search looks at at once, and at a chunk's
    // first byte.
    const std::array<const char*, 16> starts{"",
                                             " ",
                                             "\t",
                                             "\r",
                                             "\f\v",
                                             "+x",
                                             "-",
                                             "*",
                                             "\"2003,1,1\"",
                                             ",2003,1,1",
                                             "\xEF\xBB\xBF+2003,1,1,5",
                                             "/",
                                             " - 7,a",
                                             "2003,13,1,5",
                                             "9",
                                             "  \t2003,2,30,5,A,S"};
    std::string firstBytes;
    for (std::size_t n = 0; n < 70; ++n) {
        firstBytes += std::string(n, n % 3 == 0 ? '"' : 'x') + "\n" + starts[n % starts.size()] +
                      (n % 2 == 0 ? "\r\n" : "\n");
    }
    // A date after blanks and control characters, and signs, is a date.
    const std::string spacedData = "\r \t2003,+1,+01,5,A,S\n\v+2003,1,2,7,A,d\r\n";
    struct Case {
        const char* what;
        std::string text;
        bool belowHeading;
        std::size_t failAfter;
    };
    constexpr std::size_t kNever = MemorySource::kNever;
    const std::vector<Case> cases{
        {"a data line deep in", deep + data, false, kNever},
        {"no data line", deep, false, kNever},
        {"a line too long before the data", deep + longLine + "\n" + data, false, kNever},
        {"a line too long after the first data line", deep + data + longLine + "\n" + data, false,
         kNever},
        {"a read that fails before the data", deep + data, false, deep.size() / 2},
        {"a read that fails in the data", deep + data + data, false, deep.size() + 20},
        {"a bad data line", deep + data + "2003,2,30,5,A,S\n" + data, false, kNever},
        {"skipped lines among the data", deep + data + "\n \nyear,month,day\n\n" + data + data,
         false, kNever},
        {"a combined file: dates above the heading are not data",
         "Beach\n" + data + before + heading + "\n" + before + data, true, kNever},
        {"a combined file without its heading", "Beach\n" + data + deep, true, kNever},
        {"a combined file with nothing below its heading, a line too long at its end",
         "Beach\n" + data + heading + "\n" + before + longLine, true, kNever},
        {"a heading in the data file is no data line", "Beach\n" + heading + "\n" + data, false,
         kNever},
        {"a line too long without a line end, after the data", deep + data + longLine + longLine,
         false, kNever},
        {"nothing but a line too long", "Beach\n" + longLine + longLine + longLine, false, kNever},
        {"lines as long as may be, before a CR",
         deep + longLine.substr(2) + "\r\n" + data + longLine.substr(2) + "\r", false, kNever},
        {"a read that fails far into the data", deep + manyData, false, deep.size() + 5000},
        {"a read that fails in a combined file", "Beach\n" + deep + heading + "\n" + deep + data,
         true, deep.size() + deep.size() / 2},
        {"lines whose first bytes may begin a date, before the data",
         "Beach\n" + firstBytes + spacedData + firstBytes + data, false, kNever},
        {"lines whose first bytes may begin a date, and no data line", "Beach\n" + firstBytes,
         false, kNever},
        {"a date after blanks and control characters below the heading",
         "Beach\n" + firstBytes + data + " " + heading + "\n" + firstBytes + heading + "\r\n" +
             firstBytes + spacedData + firstBytes,
         true, kNever},
        {"a read that fails among lines whose first bytes may begin a date",
         "Beach\n" + firstBytes + firstBytes + spacedData, false, firstBytes.size() + 100},
    };
    const std::array<ChunkPlan, 6> plans{ChunkPlan{1, 1},   ChunkPlan{1, 4},
                                         ChunkPlan{30, 3},  ChunkPlan{333, 1},
                                         ChunkPlan{333, 8}, ChunkPlan{std::size_t{1} << 20, 4}};
    for (const Case& test : cases) {
        for (const std::size_t piece : {kNever, std::size_t{7}}) {
            const Search expected = searchLineByLine(test.text, test.belowHeading, piece,
                                                     test.failAfter, longLine.size() - 1);
            for (const ChunkPlan& plan : plans) {
                SCOPED_TRACE(std::string{test.what} + ", chunks of " +
                             std::to_string(plan.chunkBytes) + " bytes on " +
                             std::to_string(plan.threads) + " workers, pieces of " +
                             std::to_string(piece));
                const Search actual = searchOnChunks(test.text, test.belowHeading, piece,
                                                     test.failAfter, longLine.size() - 1, plan);
                ASSERT_EQ(actual.found, expected.found);
                if (!expected.found) {
                    EXPECT_EQ(actual.linesSearched, expected.linesSearched);
                    EXPECT_EQ(actual.outcome.stop, expected.outcome.stop);
                    continue;
                }
                expectSameOutcome(actual.outcome, expected.outcome);
                // Without the samples: the same seasons, counts and messages, and the
                // samples there were before left as they were.
                std::vector<MacSample> held(1);
                held[0].count = 3.0;
                held[0].year = 1999;
                Outcome countsOnly = expected.outcome;
                countsOnly.samples = held;
                expectSameOutcome(searchOnChunks(test.text, test.belowHeading, piece,
                                                 test.failAfter, longLine.size() - 1, plan, &held)
                                      .outcome,
                                  countsOnly);
            }
        }
        // A regular file, read by the workers: the same as a reader of it failing where the
        // file's reads do.
        const TextInMemoryFile file{test.text, test.failAfter};
        if (!file.open()) {
            continue;
        }
        const Search expected = searchLineByLine(test.text, test.belowHeading, MemorySource::kNever,
                                                 file.failAt(), longLine.size() - 1);
        for (const ChunkPlan& plan : plans) {
            SCOPED_TRACE(std::string{test.what} + ", a file in chunks of " +
                         std::to_string(plan.chunkBytes) + " bytes on " +
                         std::to_string(plan.threads) + " workers");
            const Search actual =
                searchInFile(file, test.text, test.belowHeading, longLine.size() - 1, plan);
            ASSERT_EQ(actual.found, expected.found);
            EXPECT_EQ(actual.outcome.stop, failureOf(expected.outcome.stop));
            if (!expected.found) {
                EXPECT_EQ(actual.linesSearched, expected.linesSearched);
                continue;
            }
            Outcome same = expected.outcome;
            same.stop = failureOf(same.stop);
            expectSameOutcome(actual.outcome, same);
            std::vector<MacSample> held(1);
            held[0].count = 3.0;
            Outcome countsOnly = same;
            countsOnly.samples = held;
            expectSameOutcome(
                searchInFile(file, test.text, test.belowHeading, longLine.size() - 1, plan, &held)
                    .outcome,
                countsOnly);
        }
    }
}

// The search passes over most lines by their first byte, 32 bytes at a time: a data line or a
// heading at each place in those bytes, after one long line or many short ones, is found.
TEST(DataFileChunks, FindsTheFirstDataLineWhereverItBeginsInTheBytesLookedAtAtOnce) {
    const std::string heading = kMacSectionHeading;
    for (std::size_t n = 0; n < 70; ++n) {
        for (const std::string& filler : {std::string(n, 'x') + "\n", [n] {
                                              std::string lines;
                                              for (std::size_t i = 0; i < n % 35; ++i) {
                                                  lines += i % 2 == 0 ? "x\n" : "\"\n";
                                              }
                                              return lines;
                                          }()}) {
            for (const char* start : {"", " ", "\r", "+"}) {
                const std::string data = start + std::string{"2003,1,1,5,A,S\nx,y\n"};
                for (const bool belowHeading : {false, true}) {
                    const std::string text =
                        "Beach\n" + filler + (belowHeading ? heading + "\r\n" + filler : "") + data;
                    const Search expected =
                        searchLineByLine(text, belowHeading, MemorySource::kNever,
                                         MemorySource::kNever, LineReader::kLineLimit);
                    ASSERT_TRUE(expected.found);
                    for (const ChunkPlan& plan :
                         {ChunkPlan{std::size_t{1} << 20, 1}, ChunkPlan{40, 2}}) {
                        SCOPED_TRACE(text);
                        const Search actual =
                            searchOnChunks(text, belowHeading, MemorySource::kNever,
                                           MemorySource::kNever, LineReader::kLineLimit, plan);
                        ASSERT_TRUE(actual.found);
                        expectSameOutcome(actual.outcome, expected.outcome);
                    }
                }
            }
        }
    }
}

// The bytes that may be read after a text, as a scan that looks at many bytes at once does,
// are no part of its last line, nor a line of their own.
TEST(DataFileChunks, TheBytesReadableAfterATextAreNoPartOfIt) {
    const std::string bytes = "Beach\nyear\n2003,1,1,5,A,S\n2003,1,2,5,A,S\n2003,1,3,5,A,S\n" +
                              std::string(LineReader::kPadding, '\n');
    for (const std::size_t cut : {bytes.find("2003,1,1"), bytes.find(",S\n2003,1,3")}) {
        SCOPED_TRACE(bytes.substr(0, cut));
        const std::string text = bytes.substr(0, cut);
        const Search expected = searchLineByLine(text, false, MemorySource::kNever,
                                                 MemorySource::kNever, LineReader::kLineLimit);
        LineReader reader{std::string_view{bytes}.substr(0, cut), bytes.size() - cut};
        auto [actual, found] = searchAfterSiteLine(
            reader, false, nullptr, [&](std::vector<MacSample>& samples, DataSearch how) {
                return findDataChunks(reader, macEnvironment(Environment::Freshwater), samples,
                                      std::move(how), ChunkPlan{std::size_t{1} << 20, 1});
            });
        actual.outcome.stop = reader.stop();
        ASSERT_EQ(actual.found, expected.found);
        if (!expected.found) {
            EXPECT_EQ(actual.linesSearched, expected.linesSearched);
        }
        expectSameOutcome(actual.outcome, expected.outcome);
    }
}

// The counts kept for grading: whatever the pieces they come in, across the small first block
// and the large ones after it, the parts hold them all in order; a copy of a store holds the
// same counts, and what either adds after leaves the other's as they were.
TEST(CountStore, KeepsEveryCountInOrderAcrossItsBlocks) {
    std::mt19937 random{45};
    std::vector<double> all(700000);
    for (std::size_t i = 0; i < all.size(); ++i) {
        all[i] = static_cast<double>(i) + 0.5;
    }
    CountStore store;
    std::vector<std::span<const double>> parts;
    std::size_t given = 0;
    while (given < all.size()) {
        const std::size_t size = std::min(
            all.size() - given, std::uniform_int_distribution<std::size_t>{1, 30000}(random));
        store.add(std::span<const double>{all}.subspan(given, size), parts);
        given += size;
    }
    const auto joined = [](const std::vector<std::span<const double>>& from) {
        std::vector<double> counts;
        for (const std::span<const double> part : from) {
            EXPECT_FALSE(part.empty());
            counts.insert(counts.end(), part.begin(), part.end());
        }
        return counts;
    };
    ASSERT_EQ(joined(parts), all);

    CountStore copy = store;
    std::vector<std::span<const double>> copyParts = parts;
    const std::vector<double> more(5000, 7.0);
    const std::vector<double> other(5000, 9.0);
    store.add(more, parts);
    copy.add(other, copyParts);
    std::vector<double> expected = all;
    expected.insert(expected.end(), more.begin(), more.end());
    EXPECT_EQ(joined(parts), expected);
    expected.resize(all.size());
    expected.insert(expected.end(), other.begin(), other.end());
    EXPECT_EQ(joined(copyParts), expected);
}

}  // namespace
}  // namespace kelpwise
