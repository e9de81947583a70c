#include "table/sample_table_dates.h"

#include <array>
#include <bit>
#include <climits>
#include <cstring>

namespace kelpwise {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Each take... reads at the front of `text` and drops what it read, only when it reads.

// A number of `least` to `most` digits and at most `largest`, or -1; unless `followed`, not
// followed by a digit.
int takeNumber(std::string_view& text, std::size_t least, std::size_t most, int largest = INT_MAX,
               bool followed = false) {
    std::size_t digits = 0;
    int value = 0;
    for (; digits < most && digits < text.size() && isDigit(text[digits]); ++digits) {
        value = value * 10 + (text[digits] - '0');
    }
    if (digits < least || value > largest ||
        (!followed && digits < text.size() && isDigit(text[digits]))) {
        return -1;
    }
    text.remove_prefix(digits);
    return value;
}

// The first byte, when it is one of `chars`; else '\0'.
char takeOneOf(std::string_view& text, std::string_view chars) {
    for (const char c : chars) {  // a few: no search needed
        if (!text.empty() && text.front() == c) {
            text.remove_prefix(1);
            return c;
        }
    }
    return '\0';
}

// Blanks, and whether there were any.
bool takeBlanks(std::string_view& text) {
    const std::size_t size = text.size();
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    return text.size() < size;
}

// H:MM[:SS[.fraction]] then Z, an offset or AM/PM, all optional after the minutes; the whole
// of `text`.
bool isTimeOfDay(std::string_view text) {
    const int hour = takeNumber(text, 1, 2, 23);
    if (hour < 0 || takeOneOf(text, ":") == '\0' || takeNumber(text, 2, 2, 59) < 0) {
        return false;
    }
    if (takeOneOf(text, ":") != '\0' &&
        (takeNumber(text, 2, 2, 60) < 0 ||
         (takeOneOf(text, ".,") != '\0' && takeNumber(text, 1, 9) < 0))) {
        return false;
    }
    if (takeOneOf(text, "Z") != '\0') {
        return text.empty();
    }
    if (takeOneOf(text, "+-") != '\0') {  // +10:00, +1000 or +10
        if (takeNumber(text, 2, 2, 14, true) < 0) {
            return false;
        }
        takeOneOf(text, ":");
        return text.empty() || (takeNumber(text, 2, 2, 59, true) >= 0 && text.empty());
    }
    takeBlanks(text);
    const bool amOrPm = text.size() == 2 && (text[1] | 0x20) == 'm' &&
                        ((text[0] | 0x20) == 'a' || (text[0] | 0x20) == 'p');
    return text.empty() || (amOrPm && hour >= 1 && hour <= 12);
}

// The day, month and year as written (year first or last), and whether the year is first.
struct DateNumbers {
    std::array<int, 3> numbers{};
    bool yearFirst = false;
};

// A date by the rule: blanks, then year, month and day, or day, month and year (one separator
// throughout).
bool takeDate(std::string_view& text, DateNumbers& date) {
    takeBlanks(text);
    std::array<int, 3>& number = date.numbers;
    number[0] = takeNumber(text, 4, 4);
    date.yearFirst = number[0] >= 0;
    if (!date.yearFirst) {
        number[0] = takeNumber(text, 1, 2);
    }
    const char separator = number[0] >= 0 ? takeOneOf(text, "-/.") : '\0';
    if (separator == '\0') {
        return false;
    }
    number[1] = takeNumber(text, 1, 2);
    if (number[1] < 0 || takeOneOf(text, {&separator, 1}) == '\0') {
        return false;
    }
    number[2] = date.yearFirst ? takeNumber(text, 1, 2) : takeNumber(text, 4, 4);
    return number[2] >= 0;
}

// The bytes of an eight-byte word that hold the 'd's of `form`, all bits set.
consteval std::uint64_t digitBytes(std::string_view form) {
    std::uint64_t bytes = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        const std::size_t shift = std::endian::native == std::endian::little ? 8 * i : 56 - 8 * i;
        bytes |= form[i] == 'd' ? std::uint64_t{0xFF} << shift : 0;
    }
    return bytes;
}

// Whether the bytes of the eight at `p` that `bytes` marks are all digits, tested at once: a
// digit is 0x30 to 0x39, its high half 3 before and after six is added to its low half.
bool digitsAt(const char* p, std::uint64_t bytes) {
    std::uint64_t word = 0;
    std::memcpy(&word, p, sizeof word);
    constexpr std::uint64_t kHigh = 0xF0F0F0F0F0F0F0F0;
    const std::uint64_t three = 0x3030303030303030 & bytes;
    return static_cast<int>((word & kHigh & bytes) == three) &
           static_cast<int>(((word + (0x0606060606060606 & bytes)) & kHigh & bytes) == three);
}

int twoDigits(const char* p) {
    return (p[0] - '0') * 10 + (p[1] - '0');
}

// The forms nearly every table writes, 2024-01-15 and 15/01/2024 with any of the separators,
// read at fixed places with no search; false for any other text, which the rule then reads (and
// what follows a date read here). For these forms they give what the rule gives.
bool takeUsualDate(std::string_view& text, DateNumbers& date) {
    const char* const p = text.data();
    if (text.size() < 10 || (text.size() > 10 && isDigit(p[10])) ||
        !digitsAt(p + 2, digitBytes("......dd"))) {
        return false;
    }
    const auto isSeparator = [](char c) { return c == '-' || c == '/' || c == '.'; };
    date.yearFirst = isSeparator(p[4]) && p[7] == p[4] && digitsAt(p, digitBytes("dddd-dd-"));
    if (date.yearFirst) {
        date.numbers = {twoDigits(p) * 100 + twoDigits(p + 2), twoDigits(p + 5), twoDigits(p + 8)};
    } else if (isSeparator(p[2]) && p[5] == p[2] && digitsAt(p, digitBytes("dd/dd/dd"))) {
        date.numbers = {twoDigits(p), twoDigits(p + 3), twoDigits(p + 6) * 100 + twoDigits(p + 8)};
    } else {
        return false;
    }
    // And the usual time after a year-first date, T10:15 or T10:15:00 (or after a blank).
    const std::size_t size = text.size();
    const bool usualTime =
        date.yearFirst && (size == 16 || size == 19) && (p[10] == 'T' || p[10] == ' ') &&
        p[13] == ':' && digitsAt(p + 8, digitBytes("...dd.dd")) && twoDigits(p + 11) <= 23 &&
        twoDigits(p + 14) <= 59 &&
        (size == 16 ||
         (p[16] == ':' && digitsAt(p + 11, digitBytes("......dd")) && twoDigits(p + 17) <= 60));
    text.remove_prefix(usualTime ? size : 10);
    return true;
}

}  // namespace

TableDate readTableDate(std::string_view text, bool monthFirst) {
    TableDate date;
    DateNumbers read;
    if (!takeUsualDate(text, read) && !takeDate(text, read)) {
        date.fault = DateFault::Form;
        return date;
    }
    const std::array<int, 3>& number = read.numbers;
    if (read.yearFirst) {
        date.year = number[0];
        date.month = number[1];
        date.day = number[2];
    } else {
        // Day and month before the year: the day first, or with `monthFirst` the month.
        date.year = number[2];
        date.day = number[monthFirst ? 1 : 0];
        date.month = number[monthFirst ? 0 : 1];
        date.order =
            number[0] <= 12 && number[1] <= 12 ? kDayMonthForm | kEitherOrder : kDayMonthForm;
    }
    const bool spaced = takeBlanks(text);
    if (!text.empty() &&
        !((spaced || (read.yearFirst && takeOneOf(text, "T") != '\0')) && isTimeOfDay(text))) {
        date.fault = DateFault::Form;
        return date;
    }
    // Checked by the rule a data line's date is checked by.
    date.fault = checkSampleDate(date.year, date.month, date.day);
    date.otherOrderReads = date.fault == DateFault::Calendar && !read.yearFirst &&
                           checkSampleDate(date.year, date.day, date.month) == DateFault::None;
    return date;
}

}  // namespace kelpwise
