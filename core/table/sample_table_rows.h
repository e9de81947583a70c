#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "table/mac_sample.h"
#include "table/sample_rules.h"
#include "table/sample_table.h"
#include "table/sample_table_columns.h"

namespace kelpwise {

// The rows of a sample table, one at a time: what a row gives and why one is refused. The
// same checks run on every thread that reads part of a table.

enum class RowFaultKind {
    Date,
    Year,
    Count,
    Method,
    Depth,
    Site,
    UnclosedQuote,
    TooLong,      // a row longer than a line may be: its quoted entries run on and on
    Unit,         // a result's unit that is no count per 100 mL
    NoLimit,      // a result marked below the limit, with no limit to give it
    DatesDiffer,  // date columns taken for one date give two days: the date is not clear
};

// A bad row, with what its message needs.
struct RowFault {
    RowFaultKind kind = RowFaultKind::Count;
    std::int64_t line = 0;
    std::string entry;
    bool otherOrderReads = false;  // a date that would read with day and month swapped
    // The row has fewer fields than the table's columns need: its entries may stand under the
    // wrong columns, so neither its site nor the rest can be trusted, and the table stops.
    bool shortRecord = false;
};

// Whether a bad row of this kind, in a table with a site column, fails only its own site: its
// site was read, and the table's other sites are read on. A row whose site cannot be told (no
// site, a record broken by a quote never closed) stops the whole table.
[[nodiscard]] constexpr bool failsItsSiteOnly(RowFaultKind kind) {
    // Date columns that disagree make the date column itself unclear: no site is read right.
    return kind != RowFaultKind::Site && kind != RowFaultKind::UnclosedQuote &&
           kind != RowFaultKind::TooLong && kind != RowFaultKind::DatesDiffer;
}

// The most bytes a row may take, its line end and the line ends of its quoted entries
// included: as much as a line of a data file, far above any real row.
inline constexpr std::size_t kLongestRow = std::size_t{16} << 20;

// How many other parameters a table's message lists.
inline constexpr std::size_t kListedParameters = 12;

// What the order of a date tells: bit 0, written day and month before the year (15/01/2024),
// not year first; bit 1, that form with both numbers at most 12, so that it reads as a date
// either way.
inline constexpr std::uint8_t kDayMonthForm = 1;
inline constexpr std::uint8_t kEitherOrder = 2;

struct TableDate {
    DateFault fault = DateFault::None;
    int year = 0;
    int month = 0;
    int day = 0;
    std::uint8_t order = 0;  // what the date's order tells, as a sample keeps it
    // Refused as it was read, and a date had it been read the other way round.
    bool otherOrderReads = false;
};

// Reads the date of a table's date field. Accepted forms, each optionally followed by a time
// of day (after 'T' or blanks for year-first, after blanks otherwise), which is checked and
// then not used:
// - year first: 2024-01-15, 2024/01/15, 2024.01.15 (month and day of one or two digits);
// - day first: 15/01/2024, 15-01-2024, 15.1.2024 (one separator throughout, the year of four
//   digits); with `monthFirst`, that form is read month first: 01/15/2024.
// A time is H:MM, optionally :SS and a fraction, optionally followed by Z, an offset (+10:00,
// -0500) or AM/PM. The date must exist in the calendar and lie in the data file's years.
[[nodiscard]] TableDate readTableDate(std::string_view text, bool monthFirst);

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
        // A depth sample stands for twice its count.
        sample.count = depth == 'D' || depth == 'd' ? 2.0 * count : count;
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

// Why a row that is no sample is left out of an export: another parameter's result, or a
// visit without a sample (neither a result nor a qualifier).
enum class RowSkip : std::uint8_t { None, OtherParameter, NoResult };

// A good row's site (blanks around it dropped; empty without a site column); or, for a row
// left out, its site and why (and the parameter it is of).
struct RowRead {
    std::string_view site;
    RowSkip skip = RowSkip::None;
    std::string_view parameter;
    std::string key;       // the site with its place, where the table has a place column
    std::string censored;  // the count made of a limit: "<LIMIT"
};

[[nodiscard]] inline std::string_view withoutBlanks(std::string_view text) {
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    if (text.empty() || (!isBlank(text.front()) && !isBlank(text.back()))) {
        return text;  // nearly every cell: one look at each end
    }
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}
// Bytes from the file as a message shows them: as text, and cut when long.
[[nodiscard]] std::string shownEntry(std::string_view bytes);
[[nodiscard]] inline bool isBlankRecord(std::span<const std::string_view> fields) {
    for (const std::string_view field : fields) {
        if (!withoutBlanks(field).empty()) {
            return false;
        }
    }
    return true;
}

// The checks of one row under a table's header.
class RowRules {
public:
    RowRules(const TableColumns& columns, bool monthFirst,
             Environment environment = Environment::Freshwater);

    // Fills `sample` (all but its site) and `read` from the fields of a row that is not blank;
    // or gives the fault (its line left for the caller to fill in). The site is read first, so
    // that `read.site` names the site of any fault but a Site fault. A row left out (another
    // parameter's, or without a result in an export) sets read.skip and read.site only.
    [[nodiscard]] std::optional<RowFault> read(std::span<const std::string_view> fields,
                                               TableSample& sample, RowRead& read) const;

    // The fields a row is read from: those up to its last column that is used.
    [[nodiscard]] std::size_t fieldsNeeded() const { return fieldsNeeded_; }

private:
    TableColumns columns_;
    bool monthFirst_;
    Environment environment_;
    std::size_t fieldsNeeded_ = 0;
    bool exportForm_;
};

}  // namespace kelpwise
