#pragma once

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

}  // namespace kelpwise
