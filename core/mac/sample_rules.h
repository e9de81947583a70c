#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "mac/mac_sample.h"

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

// Why a date is refused.
enum class DateFault { None, Calendar, Year };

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
