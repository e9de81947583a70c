#include "table/sample_table_dates.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "table/sample_rules.h"

namespace kelpwise {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

class Cursor {
public:
    explicit Cursor(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

    [[nodiscard]] bool atEnd() const { return p_ == end_; }
    [[nodiscard]] char peek() const { return p_ < end_ ? *p_ : '\0'; }

    // A number of `least` to `most` digits, or false (and nothing taken); unless `followed`,
    // not followed by another digit.
    bool number(int least, int most, int& value, bool followed = false) {
        int digits = 0;
        int read = 0;
        while (p_ + digits < end_ && digits < most && isDigit(p_[digits])) {
            read = read * 10 + (p_[digits] - '0');
            ++digits;
        }
        if (digits < least || (!followed && p_ + digits < end_ && isDigit(p_[digits]))) {
            return false;
        }
        p_ += digits;
        value = read;
        return true;
    }

    bool take(char c) {
        if (peek() == c) {
            ++p_;
            return true;
        }
        return false;
    }

    // One of `chars`, taken, or '\0'.
    char takeOneOf(std::string_view chars) {
        const char c = peek();
        if (c != '\0' && chars.find(c) != std::string_view::npos) {
            ++p_;
            return c;
        }
        return '\0';
    }

    // Blanks, and whether there were any.
    bool blanks() {
        const char* const from = p_;
        while (p_ < end_ && (*p_ == ' ' || *p_ == '\t')) {
            ++p_;
        }
        return p_ > from;
    }

    // "am" or "pm" in either case.
    bool takeAmOrPm() {
        if (end_ - p_ < 2 || (p_[1] | 0x20) != 'm' ||
            ((*p_ | 0x20) != 'a' && (*p_ | 0x20) != 'p')) {
            return false;
        }
        p_ += 2;
        return true;
    }

private:
    const char* p_;
    const char* end_;
};

// H:MM[:SS[.fraction]] then Z, an offset or AM/PM, all optional after the minutes; the whole
// rest of the text.
bool isTimeOfDay(Cursor& at) {
    int hour = 0;
    int minute = 0;
    if (!at.number(1, 2, hour) || hour > 23 || !at.take(':') || !at.number(2, 2, minute) ||
        minute > 59) {
        return false;
    }
    if (at.take(':')) {
        int second = 0;
        if (!at.number(2, 2, second) || second > 60) {
            return false;
        }
        if (at.takeOneOf(".,") != '\0') {
            int fraction = 0;
            if (!at.number(1, 9, fraction)) {
                return false;
            }
        }
    }
    if (at.take('Z')) {
        return at.atEnd();
    }
    if (at.takeOneOf("+-") != '\0') {
        int offsetHours = 0;
        int offsetMinutes = 0;
        if (!at.number(2, 2, offsetHours, true) || offsetHours > 14) {
            return false;
        }
        at.take(':');
        if (!at.atEnd() && (!at.number(2, 2, offsetMinutes, true) || offsetMinutes > 59)) {
            return false;
        }
        return at.atEnd();
    }
    at.blanks();
    if (at.takeAmOrPm()) {
        return at.atEnd() && hour >= 1 && hour <= 12;
    }
    return at.atEnd();
}

// A date read in its form, checked by the rule a data line's date is checked by.
void check(TableDate& date) {
    switch (checkSampleDate(date.year, date.month, date.day)) {
        case DateFault::None:
            break;
        case DateFault::Calendar:
            date.fault = TableDateFault::Calendar;
            date.otherOrderReads =
                (date.order & kDayMonthForm) != 0 &&
                checkSampleDate(date.year, date.day, date.month) == DateFault::None;
            break;
        case DateFault::Year:
            date.fault = TableDateFault::Year;
            break;
    }
}

bool isDateSeparator(char c) {
    return c == '-' || c == '/' || c == '.';
}

// The number of the two digits at `p`.
int twoDigits(const char* p) {
    return (p[0] - '0') * 10 + (p[1] - '0');
}

// Reads the forms nearly every table writes into `date`, with no cursor: 2024-01-15, on its
// own or followed by T or a blank and 10:15 or 10:15:00, and 15/01/2024; each with any of the
// separators. False, and `date` untouched, for any other text, which the reading by the rules
// takes: for these it gives the same.
// A date written with the day and month before the year: the day first, or with `monthFirst`
// the month.
void dayFirst(TableDate& date, int first, int second, int year, bool monthFirst) {
    date.year = year;
    date.day = monthFirst ? second : first;
    date.month = monthFirst ? first : second;
    date.order = first <= 12 && second <= 12 ? kDayMonthForm | kEitherOrder : kDayMonthForm;
}

// The bytes of an eight-byte word that hold p[i] for each i of `at`, all bits set.
constexpr std::uint64_t bytesAt(std::initializer_list<int> at) {
    std::uint64_t bytes = 0;
    for (const int i : at) {
        const int shift = std::endian::native == std::endian::little ? 8 * i : 8 * (7 - i);
        bytes |= std::uint64_t{0xFF} << shift;
    }
    return bytes;
}

// Whether the bytes of the eight at `p` that `bytes` marks are all digits, tested at once: a
// digit is 0x30 to 0x39, its high half 3 before and after six is added to its low half.
bool digitsAt(const char* p, std::uint64_t bytes) {
    std::uint64_t word = 0;
    std::memcpy(&word, p, sizeof word);
    constexpr std::uint64_t kHigh = 0xF0F0F0F0F0F0F0F0;
    constexpr std::uint64_t kThree = 0x3030303030303030;
    constexpr std::uint64_t kSix = 0x0606060606060606;
    const std::uint64_t three = kThree & bytes;
    return static_cast<int>((word & kHigh & bytes) == three) &
           static_cast<int>(((word + (kSix & bytes)) & kHigh & bytes) == three);
}

bool readUsualDate(std::string_view text, bool monthFirst, TableDate& date) {
    const std::size_t size = text.size();
    const char* const p = text.data();
    if (size < 10) {
        return false;
    }
    // The digits of a date's first eight bytes, and of the two after them (p[8], p[9] as the
    // last two of the eight from p[2]).
    constexpr std::uint64_t kYearFirst = bytesAt({0, 1, 2, 3, 5, 6});  // YYYY-MM-
    constexpr std::uint64_t kDayFirst = bytesAt({0, 1, 3, 4, 6, 7});   // DD/MM/YY
    constexpr std::uint64_t kLastTwo = bytesAt({6, 7});
    const bool digitsEnd = digitsAt(p + 2, kLastTwo);
    if (isDateSeparator(p[4]) && p[7] == p[4] && digitsAt(p, kYearFirst) && digitsEnd) {
        if (size != 10) {
            const bool minutes = (size == 16 || size == 19) && (p[10] == 'T' || p[10] == ' ') &&
                                 p[13] == ':' && digitsAt(p + 8, bytesAt({3, 4, 6, 7})) &&
                                 twoDigits(p + 11) <= 23 && twoDigits(p + 14) <= 59;
            if (!minutes || (size == 19 && !(p[16] == ':' && digitsAt(p + 11, kLastTwo) &&
                                             twoDigits(p + 17) <= 60))) {
                return false;
            }
        }
        date.year = twoDigits(p) * 100 + twoDigits(p + 2);
        date.month = twoDigits(p + 5);
        date.day = twoDigits(p + 8);
        check(date);
        return true;
    }
    if (size == 10 && isDateSeparator(p[2]) && p[5] == p[2] && digitsAt(p, kDayFirst) &&
        digitsEnd) {
        dayFirst(date, twoDigits(p), twoDigits(p + 3), twoDigits(p + 6) * 100 + twoDigits(p + 8),
                 monthFirst);
        check(date);
        return true;
    }
    return false;
}

}  // namespace

TableDate readTableDate(std::string_view text, bool monthFirst) {
    TableDate date;
    if (readUsualDate(text, monthFirst, date)) {
        return date;
    }
    Cursor at{text};
    at.blanks();
    int first = 0;
    int second = 0;
    int third = 0;
    const bool yearFirst = at.number(4, 4, first);
    const char separator = yearFirst || at.number(1, 2, first) ? at.takeOneOf("-/.") : '\0';
    if (separator == '\0' || !at.number(1, 2, second) || !at.take(separator) ||
        !(yearFirst ? at.number(1, 2, third) : at.number(4, 4, third))) {
        date.fault = TableDateFault::Form;
        return date;
    }
    if (yearFirst) {
        date.year = first;
        date.month = second;
        date.day = third;
    } else {
        dayFirst(date, first, second, third, monthFirst);
    }

    const bool spaced = at.blanks();
    if (!at.atEnd()) {
        const bool timeFollows = spaced || (yearFirst && at.take('T'));
        if (!timeFollows || !isTimeOfDay(at)) {
            date.fault = TableDateFault::Form;
            return date;
        }
    }
    check(date);
    return date;
}

}  // namespace kelpwise
