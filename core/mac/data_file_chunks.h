#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "mac/mac_environment.h"
#include "mac/run_reading.h"
#include "table/chunk_reader.h"
#include "table/mac_sample.h"

namespace kelpwise {

class LineReader;

// The data lines of a data file read through the chunk reader (table/chunk_reader.h): the
// reader's text cut into chunks of whole lines, each chunk's lines checked on a worker by the
// data line's row rule, and the chunks merged in file order, the first bad line ending the
// reading. The outcome is that of readDataLines (run_reading.h).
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
};

struct FoundDataLines {
    bool found = false;
    // Without a data line: the lines read before the reader stopped (at the end, or at a
    // failure the reader tells).
    std::int64_t linesSearched = 0;
    DataLinesRead read;  // from the first data line on, as readDataChunks reads them
};

// The search for the first data line and the reading of the data lines from it, in one pass
// through the chunk reader: the outcome, messages and line numbers are those of reading the
// file line by line until a data line, then reading on with readDataChunks.
[[nodiscard]] FoundDataLines findDataChunks(LineReader& reader, const MacEnvironment& constants,
                                            std::vector<MacSample>& samples,
                                            const DataSearch& search, const ChunkPlan& plan = {});

}  // namespace kelpwise
