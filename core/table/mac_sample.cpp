#include "table/mac_sample.h"

#include <chrono>

namespace kelpwise {

bool isCalendarDate(int year, int month, int day) {
    if (month < 1 || month > 12 || day < 1 || day > 31) {
        return false;  // std::chrono::day and month only hold small unsigned values
    }
    // The Gregorian calendar repeats every 400 years, so any int year maps onto one that
    // std::chrono::year can hold without changing whether 29 February exists.
    const int cycleYear = 2000 + ((year % 400) + 400) % 400;
    const std::chrono::year_month_day date{std::chrono::year{cycleYear},
                                           std::chrono::month{static_cast<unsigned>(month)},
                                           std::chrono::day{static_cast<unsigned>(day)}};
    return date.ok();
}

}  // namespace kelpwise
