#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "mac/line_checks.h"
#include "mac/mac_assessment.h"
#include "mac/mac_environment.h"
#include "table/mac_sample.h"

namespace kelpwise {

class LineReader;

// One slot for every season an accepted year can fall in (1900 to 2101).
inline constexpr int kFirstSeason = kEarliestYear;
inline constexpr std::size_t kSeasonSlots = kLatestYear + 2 - kEarliestYear;

// One season over the whole file: the runs' counts stay as they were tallied.
struct SeasonCounts {
    AnnualExceedanceRow row;
    std::vector<std::vector<double>> parts;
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

    // The five seasons counted down from latestSeason.
    [[nodiscard]] SeasonWindow window() const;
};

// How a file is cut up: runs of whole lines of at most runBytes (or one longer line), checked
// on up to `threads` threads at once besides the reading one (0: as suits the machine, up to
// 16; 1: everything on the calling thread). A file of one run starts no thread.
struct DataLinePlan {
    std::size_t runBytes = std::size_t{1} << 20;
    unsigned threads = 0;
    // The dataline number of the first line: 1 in a file. A test can start the count where a
    // 32-bit count would end.
    std::int64_t firstDataline = 1;
};

// Checks and appends to `samples` the data lines from `firstLine` (dataline 1, already read
// from `reader`) to the end of the reader's text, stopping at the first bad line, and tallies
// the seasons on the way, so that grading needs no second pass over the samples. However
// the lines are shared out, the outcome is that of reading them one after the other.
[[nodiscard]] DataLinesRead readDataLines(LineReader& reader, std::string_view firstLine,
                                          const MacEnvironment& constants,
                                          std::vector<MacSample>& samples,
                                          const DataLinePlan& plan = {});

}  // namespace kelpwise
