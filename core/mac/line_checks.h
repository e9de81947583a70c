#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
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

// The message for data line N, `line`, which failed `fault`.
[[nodiscard]] DataLineError describeFault(DataLineFault fault, const std::string& line,
                                          std::int64_t n, const MacEnvironment& constants);

namespace detail {

inline bool isMethod(char c) {
    return c == 'A' || c == 'a' || c == 'B' || c == 'b';
}

}  // namespace detail

// Fills `sample` from the fields of a data line, or names the first check it fails. The
// season is taken into latestSeason as soon as the year has passed, even when a later check
// fails: the line-by-line reading has always done so. Defined here, inline: it runs once a
// line, and called out of line its result went through memory on every call. Without
// `withText`, the sample's count text and its '<' and '>' are left as they were (a reading
// that keeps no sample needs only its date and count).
template <bool withText = true>
[[nodiscard, gnu::always_inline]] inline std::optional<DataLineFault> checkDataLine(
    const DataLineFields& f, MacSample& sample, int& latestSeason) {
    if (f.fieldsRead < 6) {
        return DataLineFault::FieldCount;
    }
    sample.year = f.year;
    sample.month = f.month;
    sample.day = f.day;
    sample.method = f.method;
    sample.depth = f.depth;
    const DateFault date = checkSampleDate(f.year, f.month, f.day);
    if (date == DateFault::Calendar) {
        return DataLineFault::Date;
    }
    if (date == DateFault::Year) {
        return DataLineFault::Year;
    }
    latestSeason = std::max(latestSeason, seasonOf(f.year, f.month));

    // The scan has the value of a count of plain digits already: what the count rule gives.
    const std::optional<int> count = f.countNumber >= 0 ? std::optional<int>{f.countNumber}
                                                        : countValue(f.count, CountTail::Ignored);
    if (!count) {
        return DataLineFault::Count;
    }
    // Made in place: assigned, it was copied into a temporary byte by byte and read back
    // whole, a stall on every line.
    if constexpr (withText) {
        std::construct_at(&sample.countText, f.count);
        sample.greaterThan = f.count.front() == '>';
        sample.lessThan = f.count.front() == '<';
    }
    sample.count = *count;
    if (!detail::isMethod(f.method)) {
        return DataLineFault::Method;
    }
    if (f.depth == 'D' || f.depth == 'd') {
        sample.count *= 2.0;  // a depth sample stands for twice its count
    } else if (f.depth != 'S' && f.depth != 's') {
        return DataLineFault::Depth;
    }
    return std::nullopt;
}

}  // namespace kelpwise
