#pragma once

#include <type_traits>

#include "common/short_text.h"

namespace kelpwise {

// A count field is at most 11 characters: a longer one is refused as an invalid count.
inline constexpr std::size_t kMaxCountFieldLength = 11;
using CountText = ShortText<kMaxCountFieldLength>;

// One line of a MAC data file. Members are ordered for size (a data set can hold millions).
struct MacSample {
    double count = 0.0;   // the value used in every calculation, doubled for depth D
    CountText countText;  // the count field exactly as read, with its '<' or '>'
    int day = 0;
    int month = 0;
    int year = 0;
    bool lessThan = false;
    bool greaterThan = false;
    char method = 'A';
    char depth = 'S';

    [[nodiscard]] bool isValidDate() const;
};

static_assert(std::is_trivially_copyable_v<MacSample>, "data sets are copied and cleared in bulk");

// Whether year-month-day exists in the Gregorian calendar.
[[nodiscard]] bool isCalendarDate(int year, int month, int day);

inline bool MacSample::isValidDate() const {
    // Every month of every year has days 1 to 28: the usual case needs no calendar.
    return (month >= 1 && month <= 12 && day >= 1 && day <= 28) || isCalendarDate(year, month, day);
}

// A sampling season runs from 1 November to 31 October and is named by the year it ends in.
[[nodiscard]] constexpr int seasonOf(int year, int month) {
    return (month == 11 || month == 12) ? year + 1 : year;
}

}  // namespace kelpwise
