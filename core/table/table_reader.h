#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "table/chunk_reader.h"
#include "table/sample_table.h"
#include "table/sample_table_rows.h"

namespace kelpwise {

class OpenedInput;

// A table read with its samples kept compact: `table` holds every site but their samples
// (empty spans, no storage). The samples stay as the chunks were read, in the order of the
// file, and each site's are found through `order`.
struct CompactTable {
    TableReadResult table;
    std::vector<std::vector<TableSample>> chunks;  // each chunk's samples, in file order
    // Where the samples are, site after site, each site's in file order: site i's are
    // order[first[i]] to order[first[i] + counts[i] - 1], each its chunk's number shifted
    // left by `placeBits` and its place in the chunk.
    std::unique_ptr<std::uint32_t[]> order;
    unsigned placeBits = 0;
    std::vector<std::size_t> first;   // by site
    std::vector<std::size_t> counts;  // by site: how many samples it has
    // Read to look out for data lines: every line after the first was read, and none of them
    // may begin with a date, so the file holds no data line and is a table.
    bool noDataLine = false;

    // Site `site`'s samples made MacSamples at `into`, raw memory for counts[site] of them.
    void expandSite(std::size_t site, MacSample* into) const;
};

[[nodiscard]] CompactTable readCompactTable(const TableSource& source,
                                            const TableOptions& options = {},
                                            const ChunkPlan& plan = {});
[[nodiscard]] CompactTable readCompactTableFile(const std::string& path, std::string_view siteName,
                                                const TableOptions& options = {},
                                                const ChunkPlan& plan = {});
// With `lookOutForDataLines`, the reading stops at the first line after the first that may
// begin with a date, and `noDataLine` tells whether there was none.
[[nodiscard]] CompactTable readCompactTableFile(OpenedInput& input, std::string_view siteName,
                                                const TableOptions& options = {},
                                                const ChunkPlan& plan = {},
                                                bool lookOutForDataLines = false);

// Every site's samples made MacSamples, in the result's storage, on up to `workers` threads
// (0: as ChunkPlan's 0).
[[nodiscard]] TableReadResult expandedTable(CompactTable&& compact, unsigned workers = 0);

}  // namespace kelpwise
