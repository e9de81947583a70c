/*
 * Works out from a table's header which column holds which part of a sample. Each name is reduced
 * to a comparable form once, then the parts are sought in a fixed order, sharing a record of the
 * columns already taken. A part that no column matches stays empty.
 */
#include "mac/sample_table_columns.h"

#include <initializer_list>
#include <vector>

namespace kelpwise {

std::string comparableColumnName(std::string_view name) {
    std::string comparable;
    char closing = '\0';  // the bracket that ends the unit being skipped
    for (const char c : name) {
        if (closing != '\0') {
            // Only the matching bracket ends the skipping: `Count (a]b) x` compares as `countx`. A
            // bracket never closed drops the rest of the name.
            closing = c == closing ? '\0' : closing;
        } else if (c == '(' || c == '[') {
            closing = c == '(' ? ')' : ']';
        } else if (c >= 'A' && c <= 'Z') {
            comparable += static_cast<char>(c - 'A' + 'a');
        } else if (c != ' ' && c != '\t' && c != '.' && c != '_' && c != '-') {
            comparable += c;
        }
    }
    return comparable;
}

namespace {

using Words = std::initializer_list<std::string_view>;

// The first column not yet taken whose name contains one of `words`.
std::optional<std::size_t> firstWith(const std::vector<std::string>& names,
                                     const std::vector<bool>& taken, Words words) {
    // Columns are the outer loop, so the leftmost match wins whatever the order of the words:
    // `Result,Count` gives Result.
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (taken[i]) {
            continue;
        }
        for (const std::string_view word : words) {
            if (names[i].find(word) != std::string::npos) {
                return i;
            }
        }
    }
    return std::nullopt;
}

}  // namespace

TableColumns findTableColumns(std::span<const std::string_view> header) {
    std::vector<std::string> names;
    names.reserve(header.size());
    for (const std::string_view name : header) {
        names.push_back(comparableColumnName(name));
    }
    std::vector<bool> taken(names.size(), false);
    const auto take = [&](Words words) {
        const std::optional<std::size_t> column = firstWith(names, taken, words);
        if (column) {
            // Keeps one column from serving twice: in `Date of result,Count` the first is the
            // date, so the count search passes on to Count.
            taken[*column] = true;
        }
        return column;
    };

    TableColumns columns;
    columns.date = take({"date"});
    if (!columns.date) {
        columns.date = take({"time"});
    }
    // "E. coli" compares as "ecoli": blanks and dots are dropped before the words are sought.
    columns.count =
        take({"count", "result", "value", "ecoli", "enterococci", "entero", "cfu", "mpn"});
    columns.site = take({"site", "beach", "station", "location"});
    columns.method = take({"method"});
    columns.depth = take({"depth"});
    return columns;
}

}  // namespace kelpwise
