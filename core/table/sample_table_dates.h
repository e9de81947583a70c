#pragma once

#include <string_view>

namespace kelpwise {

// Why a table's date was refused.
enum class TableDateFault { None, Form, Calendar, Year };

struct TableDate {
    TableDateFault fault = TableDateFault::None;
    int year = 0;
    int month = 0;
    int day = 0;
    // Written with the day and month before the year (15/01/2024), not year first.
    bool dayMonthForm = false;
    // That form with both of its first numbers at most 12: it reads as a date either way.
    bool eitherOrder = false;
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
