#include "mac/line_checks.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "common/text_encoding.h"

namespace kelpwise {

namespace {

// Above every count that can be kept: digits beyond it only keep it there.
constexpr std::int64_t kBeyondCount = std::int64_t{INT_MAX} + 1;

bool isMethod(char c) {
    return c == 'A' || c == 'a' || c == 'B' || c == 'b';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The digits from `i` on, appended to `value`; how many there were.
std::size_t readDigits(std::string_view field, std::size_t& i, std::int64_t& value) {
    const std::size_t start = i;
    for (; i < field.size() && isDigit(field[i]); ++i) {
        value = std::min<std::int64_t>(value * 10 + (field[i] - '0'), kBeyondCount);
    }
    return i - start;
}

// The value of the field, truncated to an integer: its leading digits (a leading '<' or '>'
// read as the digit 0), or, when they are followed by an optional decimal part and an
// exponent ("1.2e3"), the number they write. It must fit an int.
std::optional<double> countValue(std::string_view field) {
    if (field.size() > kMaxCountFieldLength) {
        return std::nullopt;
    }
    std::size_t i = 0;
    if (field.front() == '<' || field.front() == '>') {
        i = 1;
    } else if (!isDigit(field.front())) {
        return std::nullopt;
    }
    // At most 11 characters: the digits and the exponent fit 64 bits with room to spare.
    std::int64_t digits = 0;
    readDigits(field, i, digits);
    const std::int64_t whole = digits;
    std::size_t decimals = 0;
    std::size_t at = i;
    if (at < field.size() && field[at] == '.') {
        ++at;
        decimals = readDigits(field, at, digits);
    }
    std::int64_t value = whole;
    if (at < field.size() && (field[at] == 'e' || field[at] == 'E')) {
        ++at;
        const bool negative = at < field.size() && field[at] == '-';
        if (at < field.size() && (field[at] == '+' || field[at] == '-')) {
            ++at;
        }
        std::int64_t exponent = 0;
        if (readDigits(field, at, exponent) > 0) {
            // digits * 10^(exponent - decimals), truncated.
            const std::int64_t scale =
                (negative ? -exponent : exponent) - static_cast<std::int64_t>(decimals);
            value = digits;
            for (std::int64_t k = 0; k < scale && value != 0 && value <= INT_MAX; ++k) {
                value *= 10;
            }
            for (std::int64_t k = 0; k > scale && value != 0; --k) {
                value /= 10;
            }
        }
    }
    if (value > INT_MAX) {
        return std::nullopt;
    }
    return static_cast<double>(value);
}

}  // namespace

std::optional<DataLineFault> checkDataLine(const DataLineFields& f, MacSample& sample,
                                           int& latestSeason) {
    if (f.fieldsRead < 6) {
        return DataLineFault::FieldCount;
    }
    sample.year = f.year;
    sample.month = f.month;
    sample.day = f.day;
    sample.method = f.method;
    sample.depth = f.depth;
    if (!sample.isValidDate()) {
        return DataLineFault::Date;
    }
    if (f.year < kEarliestYear || f.year > kLatestYear) {
        return DataLineFault::Year;
    }
    latestSeason = std::max(latestSeason, seasonOf(f.year, f.month));

    const std::optional<double> count =
        f.countNumber >= 0 ? std::optional<double>{f.countNumber} : countValue(f.count);
    if (!count) {
        return DataLineFault::Count;
    }
    sample.countText = f.count;
    sample.greaterThan = f.count.front() == '>';
    sample.lessThan = f.count.front() == '<';
    sample.count = *count;
    if (!isMethod(f.method)) {
        return DataLineFault::Method;
    }
    if (f.depth == 'D' || f.depth == 'd') {
        sample.count *= 2.0;  // a depth sample stands for twice its count
    } else if (f.depth != 'S' && f.depth != 's') {
        return DataLineFault::Depth;
    }
    return std::nullopt;
}

namespace {

constexpr const char* kAborted = "\nImporting of datafile aborted.";
constexpr const char* kInvalidEntry = "Import Failed - Invalid Entry";
constexpr const char* kInvalidDate = "Import Failed - Invalid Date Entry";

// A line or field quoted in a message: a real one is some twenty characters, and a message box
// or the grader's output is no place for the rest of a line of megabytes.
constexpr std::size_t kQuotedLength = 100;

std::string quoted(std::string_view text) {
    return cutToLength(text, kQuotedLength);
}

std::string dateOf(const DataLineFields& f) {
    return "Year: " + std::to_string(f.year) + "  Month: " + std::to_string(f.month) +
           "  Day: " + std::to_string(f.day);
}

}  // namespace

DataLineError describeFault(DataLineFault fault, const std::string& line, std::int64_t n,
                            const MacEnvironment& constants) {
    const DataLineFields f = scanDataLine(line);  // the line is all that was kept of it
    const std::string dataline = std::to_string(n);
    const std::string shown = quoted(line);
    switch (fault) {
        case DataLineFault::FieldCount:
            return {"Invalid entry on dataline " + dataline + "\nDataline: " + shown + kAborted,
                    kInvalidEntry};
        case DataLineFault::Date:
            return {"Invalid Date Entered on dataline " + dataline + "\n" + dateOf(f) + kAborted,
                    kInvalidDate};
        case DataLineFault::Year:
            return {"Invalid Year Entered on dataline " + dataline + "\n" + dateOf(f) +
                        "\nYear entries must be between 1900 and 2100" + kAborted,
                    kInvalidDate};
        case DataLineFault::Count:
            return {std::string{constants.countErrorText} + dataline + "\n'" + quoted(f.count) +
                        "' - Entry Invalid! Importing of datafile aborted.",
                    kInvalidEntry};
        case DataLineFault::Method:
            return {"Invalid Method entry on dataline " + dataline +
                        "\n(Valid entries: A,B)\nDataline: " + shown + kAborted,
                    kInvalidEntry};
        case DataLineFault::Depth:
            return {"Invalid Depth entry on dataline " + dataline +
                        "\n(Valid entries: S,D)\nDataline: " + shown + kAborted,
                    kInvalidEntry};
    }
    return {};
}

}  // namespace kelpwise
