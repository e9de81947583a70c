#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "table/chunk_reader.h"
#include "table/sample_table.h"
#include "table/sample_table_rows.h"

namespace kelpwise {

class OpenedInput;

// What is appended is kept in blocks that never move: a store that grows neither copies what it
// holds nor asks for more than a block beyond it. Each block is raw memory, touched only as it
// is written.
template <typename Item>
class KeptItems {
    static_assert(std::is_trivially_copyable_v<Item>);

public:
    void append(std::span<const Item> items) {
        while (!items.empty()) {
            const std::size_t at = size_ % kBlock;
            if (at == 0) {
                blocks_.emplace_back(static_cast<Item*>(::operator new(kBlock * sizeof(Item))));
            }
            const std::size_t count = std::min(kBlock - at, items.size());
            std::uninitialized_copy_n(items.begin(), count, blocks_.back().get() + at);
            size_ += count;
            items = items.subspan(count);
        }
    }
    [[nodiscard]] const Item& operator[](std::size_t i) const {
        return blocks_[i / kBlock].get()[i % kBlock];
    }
    [[nodiscard]] std::size_t size() const { return size_; }

private:
    static constexpr std::size_t kBlock = (std::size_t{1} << 20) / sizeof(Item);
    struct Release {
        void operator()(Item* block) const { ::operator delete(block); }
    };
    std::vector<std::unique_ptr<Item, Release>> blocks_;
    std::size_t size_ = 0;
};

// A table read with its samples kept compact: `table` holds every site but their samples
// (empty spans, no storage). The samples stay in the order of the file, and each site's are
// found through `order`.
struct CompactTable {
    TableReadResult table;
    KeptItems<TableSample> samples;  // every sample, in the order of the file
    // The samples' numbers, site after site, each site's in file order: site i's are
    // order[first[i]] to order[first[i] + counts[i] - 1].
    std::unique_ptr<std::uint32_t[]> order;
    std::vector<std::size_t> first;   // by site
    std::vector<std::size_t> counts;  // by site: how many samples it has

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
