#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "table/chunk_reader.h"
#include "table/sample_table.h"

namespace kelpwise {

class OpenedInput;

// One row's sample as the table reader keeps it: 24 bytes where a MacSample takes 40, as a
// table holds millions. It is made a MacSample only when its site is used.
struct TableSample {
    CountText countText;     // the count cell as read (a censored result made "<LIMIT")
    std::int32_t count = 0;  // as read: a depth sample's is doubled when it is expanded
    std::uint32_t date = 0;  // year << 9 | month << 5 | day: one number compares as the date
    char method = 'A';
    char depth = 'S';
    std::uint8_t order = 0;  // what the date's order tells (kDayMonthForm, kEitherOrder)

    static std::uint32_t dateOf(int year, int month, int day) {
        return static_cast<std::uint32_t>(year) << 9U | static_cast<std::uint32_t>(month) << 5U |
               static_cast<std::uint32_t>(day);
    }
    static SampleDate dayOf(std::uint32_t date) {
        return {static_cast<int>(date >> 9U), static_cast<int>(date >> 5U & 15U),
                static_cast<int>(date & 31U)};
    }
    // The MacSample at `into`, raw memory.
    void expand(MacSample* into) const {
        MacSample& sample = *std::construct_at(into);
        sample.count = count;
        if (depth == 'D' || depth == 'd') {
            sample.count *= 2.0;  // a depth sample stands for twice its count
        }
        sample.countText = countText;
        const SampleDate on = dayOf(date);
        sample.day = on.day;
        sample.month = on.month;
        sample.year = on.year;
        sample.lessThan = countText.view().front() == '<';
        sample.greaterThan = countText.view().front() == '>';
        sample.method = method;
        sample.depth = depth;
    }
};
static_assert(sizeof(TableSample) <= 24 && std::is_trivially_copyable_v<TableSample>);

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
