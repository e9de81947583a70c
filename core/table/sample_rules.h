#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "table/mac_sample.h"

namespace kelpwise {

// The rules for a sample's count and date that the data-file reader and the sample-table
// reader both follow, so that a count or a date means the same in either. Each reader cuts
// out its own fields first: a data line's count runs to the next blank or comma (a blank
// before a comma makes the line malformed), a table's cells have the blanks around them
// dropped.

inline constexpr int kEarliestYear = 1900;
inline constexpr int kLatestYear = 2100;

// What may follow a count's number. The data file has always read a count by its leading
// number and let anything after it go (`7abc` is 7, `5e` is 5): its files keep grading as
// they did. A table's cell is the number and nothing else.
enum class CountTail { Refused, Ignored };

// The value of the count `text`: an optional '<' or '>', then digits, an optional decimal
// part and an optional exponent (`1.2e3`), taken toward zero (`12.5` is 12). Nothing when it
// is no count: no digit where the number begins (a bare `<` or `>`, `abc`, `.5`, `-1`), more
// than kMaxCountFieldLength characters, a value beyond int, or, under CountTail::Refused,
// anything after the number.
[[nodiscard]] std::optional<int> countValue(std::string_view text, CountTail tail);

namespace detail {
// The rule for what countValue's usual case does not take.
[[nodiscard]] std::optional<int> countValueInFull(std::string_view text, CountTail tail);
}  // namespace detail

inline std::optional<int> countValue(std::string_view text, CountTail tail) {
    // Most counts are a few digits, perhaps with a decimal part: read here in one pass, their
    // value the whole digits (nine at most cannot pass an int), with no call.
    constexpr std::size_t kSafeDigits = 9;
    const std::size_t size = text.size();
    if (size == 0 || size > kMaxCountFieldLength) {
        return std::nullopt;
    }
    std::size_t at = text.front() == '<' || text.front() == '>' ? 1 : 0;
    const std::size_t first = at;
    int read = 0;
    while (at < size && at - first < kSafeDigits && text[at] >= '0' && text[at] <= '9') {
        read = read * 10 + (text[at] - '0');
        ++at;
    }
    if (at == size && at > first) {
        return read;
    }
    if (at > first && at - first < kSafeDigits && text[at] == '.') {
        std::size_t fraction = at + 1;
        while (fraction < size && text[fraction] >= '0' && text[fraction] <= '9') {
            ++fraction;
        }
        if (fraction == size) {
            return read;
        }
    }
    return detail::countValueInFull(text, tail);
}

// Why a date is refused: a table's date cell in no date's form (a data file's date is three
// numbers: never), no day of the calendar, or outside the years.
enum class DateFault { None, Form, Calendar, Year };

// Whether year-month-day is a sample's date: a day of the Gregorian calendar (checked first),
// in the years kEarliestYear to kLatestYear.
[[nodiscard]] inline DateFault checkSampleDate(int year, int month, int day) {
    // Every month of every year has days 1 to 28: the usual case needs no calendar.
    if (!((month >= 1 && month <= 12 && day >= 1 && day <= 28) ||
          isCalendarDate(year, month, day))) {
        return DateFault::Calendar;
    }
    if (year < kEarliestYear || year > kLatestYear) {
        return DateFault::Year;
    }
    return DateFault::None;
}

}  // namespace kelpwise
