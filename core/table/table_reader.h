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
// (empty spans, no storage). The samples stay as the chunks were read, each chunk's grouped by
// site, and a site's samples are its pieces of them, in the order of the table.
struct CompactTable {
    struct Piece {
        std::uint32_t chunk = 0;
        std::uint32_t first = 0;
        std::uint32_t count = 0;
    };
    TableReadResult table;
    std::vector<std::vector<TableSample>> chunks;
    struct SitePieces {
        std::size_t first = 0;  // where in `pieces` the site's begin
        std::size_t count = 0;
    };
    std::unique_ptr<Piece[]> pieces;   // each site's together, in file order (not cleared)
    std::vector<SitePieces> piecesOf;  // by site
    std::vector<std::size_t> counts;   // by site: how many samples it has

    // Site `site`'s samples made MacSamples at `into`, raw memory for counts[site] of them.
    void expandSite(std::size_t site, MacSample* into) const;
};

[[nodiscard]] CompactTable readCompactTable(const TableSource& source,
                                            const TableOptions& options = {},
                                            const ChunkPlan& plan = {});
[[nodiscard]] CompactTable readCompactTableFile(const std::string& path, std::string_view siteName,
                                                const TableOptions& options = {},
                                                const ChunkPlan& plan = {});
[[nodiscard]] CompactTable readCompactTableFile(OpenedInput& input, std::string_view siteName,
                                                const TableOptions& options = {},
                                                const ChunkPlan& plan = {});

// Every site's samples made MacSamples, in the result's storage, on up to `workers` threads
// (0: as ChunkPlan's 0).
[[nodiscard]] TableReadResult expandedTable(CompactTable&& compact, unsigned workers = 0);

}  // namespace kelpwise
