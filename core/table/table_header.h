#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "table/sample_table.h"
#include "table/sample_table_columns.h"
#include "table/sample_table_rows.h"

namespace kelpwise {

// A table's header and what comes before it, as every table reader finds them.

inline constexpr const char* kNoData = "Data input failure";

// The header's names, and the columns they tell (ColumnFinding).
struct Header : ColumnFinding {
    char separator = ',';
    std::vector<std::string> names;
    std::size_t end = 0;        // the bytes up to the first row
    std::int64_t rowsLine = 1;  // the line the rows begin on
    bool monthFirst = false;    // 01/02/2024 is read as 2 January
};

// The header of `text`: the first line that is not blank, split by the separator under which
// it names a date and a count column. Nothing, and `result` saying why, when there is none;
// nothing with `result` untouched when the text may end inside the header and more is needed.
[[nodiscard]] std::optional<Header> findHeader(std::string_view text, bool whole,
                                               std::string_view fileName,
                                               const TableOptions& options,
                                               TableReadResult& result);

// Where the record ends (past its line end) that `text` begins inside the quoted entry of, the
// rules those of CsvRecords; nothing when it goes on past the text.
[[nodiscard]] std::optional<std::size_t> endOfOpenRecord(std::string_view text, char separator);

// The lines before the header that hold only blanks (spaces and tabs, a CR before the line
// end), dropped from the front of the text as more of it is read and counted, so that each is
// looked at once and the header is sought in what follows them.
struct LeadingBlanks {
    std::size_t scanned = 0;  // the bytes of the text looked at
    std::int64_t lines = 0;   // the lines dropped
    bool filled = false;      // a line that is not blank has begun
    bool tooLong = false;     // a line of blanks longer than a row may be

    void drop(std::string_view& text) {
        std::size_t lineStart = 0;
        for (; !filled && !tooLong && scanned < text.size(); ++scanned) {
            const char c = text[scanned];
            if (c == '\n') {
                ++lines;
                lineStart = scanned + 1;
            } else if (c == '\r' && scanned + 1 == text.size()) {
                break;  // blank if a line end follows: that is read next
            } else if (c != ' ' && c != '\t' && (c != '\r' || text[scanned + 1] != '\n')) {
                filled = true;
                break;
            }
            tooLong = scanned + 1 - lineStart > kLongestRow;
        }
        text.remove_prefix(lineStart);
        scanned -= lineStart;
    }
};

// The message for `fault` in `fileName`, whose header is `header`: one that stops the table,
// or, given the row's `site`, one that stops that site only.
[[nodiscard]] TableMessage describeRowFault(const RowFault& fault, std::string_view fileName,
                                            const Header& header,
                                            std::optional<std::string_view> site = std::nullopt);

// The columns as the result shows them.
[[nodiscard]] TableColumnsSeen columnsSeen(const Header& header);

// Whether the header alone ends the reading: columns the officer is to choose, or columns
// that look alike. `result` then says so.
[[nodiscard]] bool headerStops(const Header& header, std::string_view fileName,
                               TableReadResult& result);

// The message of a long table none of whose rows is of the environment's indicator.
[[nodiscard]] std::string noIndicatorText(const Header& header, Environment environment,
                                          std::string_view fileName,
                                          const std::vector<std::string>& otherParameters);

// The message of a header that does not end within the longest a row may be.
[[nodiscard]] TableMessage headerTooLongMessage(std::string_view fileName);

}  // namespace kelpwise
