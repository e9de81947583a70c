#pragma once

#include <cstdint>
#include <string_view>

#include "table/sample_rules.h"

namespace kelpwise {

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

}  // namespace kelpwise
