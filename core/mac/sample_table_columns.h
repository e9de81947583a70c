#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kelpwise {

// Where a sample table's columns are, found by their names in the header.
struct TableColumns {
    std::optional<std::size_t> date;
    std::optional<std::size_t> count;
    std::optional<std::size_t> site;
    std::optional<std::size_t> method;
    std::optional<std::size_t> depth;

    [[nodiscard]] bool complete() const { return date && count; }
};

// A header name as it is compared: ASCII letters in lower case, without blanks, dots,
// underscores, hyphens and anything in round or square brackets (units: "(MPN/100 mL)").
[[nodiscard]] std::string comparableColumnName(std::string_view name);

// The columns of a header. Each is the first column, not already taken by one before it in
// this order, whose comparable name contains one of its words:
// - date: "date"; when no column has it, "time";
// - count: "count", "result", "value", "ecoli", "enterococci", "entero", "cfu", "mpn";
// - site: "site", "beach", "station", "location";
// - method: "method"; depth: "depth".
[[nodiscard]] TableColumns findTableColumns(std::span<const std::string_view> header);

}  // namespace kelpwise
