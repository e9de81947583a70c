#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "mac/line_field_scan.h"
#include "mac/mac_environment.h"
#include "table/mac_sample.h"
#include "table/sample_rules.h"

namespace kelpwise {

// The checks of a data line, in the order they are made.
enum class DataLineFault { FieldCount, Date, Year, Count, Method, Depth };

// A line that stops the import: its message and caption.
struct DataLineError {
    std::string text;
    std::string caption;
};

// Fills `sample` from the fields of a data line, or names the first check it fails. The
// season is taken into latestSeason as soon as the year has passed, even when a later check
// fails: the line-by-line reading has always done so.
[[nodiscard]] std::optional<DataLineFault> checkDataLine(const DataLineFields& fields,
                                                         MacSample& sample, int& latestSeason);

// The message for data line N, `line`, which failed `fault`.
[[nodiscard]] DataLineError describeFault(DataLineFault fault, const std::string& line,
                                          std::int64_t n, const MacEnvironment& constants);

}  // namespace kelpwise
