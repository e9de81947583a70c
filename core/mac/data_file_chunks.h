#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "common/text_file.h"
#include "mac/line_checks.h"
#include "mac/mac_assessment.h"
#include "mac/mac_environment.h"
#include "table/chunk_reader.h"
#include "table/mac_sample.h"

namespace kelpwise {

class LineReader;

// One slot for every season an accepted year can fall in (1900 to 2101).
inline constexpr int kFirstSeason = kEarliestYear;
inline constexpr std::size_t kSeasonSlots = kLatestYear + 2 - kEarliestYear;

// Where the counts kept for grading are held: after a small first block, blocks of 2 MiB
// backed by huge pages where the system hands them out on request. A chunk's counts are
// copied in at its merge and its own storage serves the next chunk, so a file's counts fill
// fresh memory once, and a large file's 2 MiB at a time instead of 4 KiB: page faults were a
// fifth of a large file's reading.
class CountStore {
public:
    // Copies `counts` in, as one part of `parts`, or two across a block's end.
    void add(std::span<const double> counts, std::vector<std::span<const double>>& parts);

private:
    // Shared by the copies of a reading, which never write into a block another one holds.
    std::vector<std::shared_ptr<double[]>> blocks_;
    std::size_t blockBytes_ = 0;  // the last block's size
    std::size_t free_ = 0;        // the counts it has room for
};

// One season over the whole file: its tallies, and its counts in the order read.
struct SeasonCounts {
    AnnualExceedanceRow row;
    std::vector<std::span<const double>> parts;  // in `DataLinesRead::store`
};

// The five seasons counted down from the latest: their rows (season 0 to 4) and counts.
struct SeasonWindow {
    std::array<AnnualExceedanceRow, kMacSeasons> rows{};
    std::vector<std::span<const double>> counts;
};

struct DataLinesRead {
    std::optional<DataLineError> error;  // the first bad line; samples and seasons are then partial
    int latestSeason = 0;                // the latest season read, up to the bad line
    std::int64_t lastDataline = 0;       // the number of the last line read, or of the bad line
    // By season; counts only where they can still be graded.
    std::array<SeasonCounts, kSeasonSlots> seasons;
    CountStore store;

    // The five seasons counted down from latestSeason.
    [[nodiscard]] SeasonWindow window() const;
};

// The data lines of a data file read through the chunk reader (table/chunk_reader.h): the
// reader's text cut into chunks of whole lines, each chunk's lines checked on a worker by the
// data line's row rule, and the chunks merged in file order, the first bad line ending the
// reading. However the lines are cut up and shared out, the outcome is that of reading them
// one after the other: the samples, the seasons, the latest season, the last dataline and the
// first bad line's message.
[[nodiscard]] DataLinesRead readDataChunks(LineReader& reader, std::string_view firstLine,
                                           const MacEnvironment& constants,
                                           std::vector<MacSample>& samples,
                                           const ChunkPlan& plan = {},
                                           std::int64_t firstDataline = 1);

// Where the data lines of a file begin: at its first line (after the ones the reader has read
// already) that begins with a valid date; in a combined file, the first such line below the
// MAC section heading.
struct DataSearch {
    bool belowHeading = false;
    // Called on the merging thread once the first data line is found, before any sample is
    // added to `samples`: the import sets the current data set aside there.
    std::function<void()> atStart;
    // Without: `samples` is left as it is, and only the seasons' tallies and counts are read,
    // for a caller that grades and shows no samples.
    bool keepSamples = true;
};

struct FoundDataLines {
    bool found = false;
    // Without a data line: the lines read before the reader stopped (at the end, or at a
    // failure the reader tells).
    std::int64_t linesSearched = 0;
    DataLinesRead read;  // from the first data line on, as readDataChunks reads them
    // What stopped the reading short of the end, as LineReader tells it: a read that failed
    // (readError its error number) or a line too long; None otherwise.
    ReadStop stop = ReadStop::None;
    int readError = 0;
};

// The search for the first data line and the reading of the data lines from it, in one pass
// through the chunk reader: the outcome, messages and line numbers are those of reading the
// file line by line until a data line, then reading on with readDataChunks.
[[nodiscard]] FoundDataLines findDataChunks(LineReader& reader, const MacEnvironment& constants,
                                            std::vector<MacSample>& samples,
                                            const DataSearch& search, const ChunkPlan& plan = {});

// The same, of the open regular file `file` from byte `from` (where the line after the ones
// read already begins) up to `size`, each chunk read by the worker that parses it; a line
// longer than `lineLimit` stops the reading as it stops a LineReader's.
[[nodiscard]] FoundDataLines findDataChunks(int file, std::uint64_t from, std::uint64_t size,
                                            std::size_t lineLimit, const MacEnvironment& constants,
                                            std::vector<MacSample>& samples,
                                            const DataSearch& search, const ChunkPlan& plan = {});

}  // namespace kelpwise
