#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "table/sample_table.h"

namespace kelpwise {

// What the officer picks from a sample table that holds several sites, whose dates read either
// way, or whose columns are not clear.
struct TableSiteChoice {
    std::size_t site = 0;         // index into the sites of the table read with `columns`
    bool monthFirst = false;      // read the dates written with `/`, `-` or `.` month first
    TableColumnChoice columns{};  // the columns chosen; none: as the header gave them
};

// Reads the table again with the columns chosen (its dates day first): what a change of the
// dialog's column choices shows.
using TableRereader = std::function<TableReadResult(const TableColumnChoice& columns)>;

// Asks which site of a sample table to import: in the program a small dialog that lists each
// site with its sample count and date range, in tests a scripted answer. A port, as the core
// builds no widget.
class TableSiteChooser {
public:
    virtual ~TableSiteChooser() = default;
    // Nothing when the officer cancels: the import then changes nothing. `table` may be one
    // whose columns are not clear (table.columns says which): its sites come once chosen.
    virtual std::optional<TableSiteChoice> choose(const TableReadResult& table,
                                                  const std::string& fileName,
                                                  const TableRereader& reread) = 0;
};

}  // namespace kelpwise
