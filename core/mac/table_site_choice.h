#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "mac/sample_table.h"

namespace kelpwise {

// What the officer picks from a sample table that holds several sites, or whose dates read
// either way.
struct TableSiteChoice {
    std::size_t site = 0;     // index into the table's sites
    bool monthFirst = false;  // read the dates written with `/`, `-` or `.` month first
};

// Asks which site of a sample table to import: in the program a small dialog that lists each
// site with its sample count and date range, in tests a scripted answer. A port, as the core
// builds no widget.
class TableSiteChooser {
public:
    virtual ~TableSiteChooser() = default;
    // Nothing when the officer cancels: the import then changes nothing.
    virtual std::optional<TableSiteChoice> choose(const TableReadResult& table,
                                                  const std::string& fileName) = 0;
};

}  // namespace kelpwise
