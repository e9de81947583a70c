/*
 * Splits a data line into year, month, day, count, method and depth, and tells whether a line
 * opens with a valid date. The character scan works left to right and returns at the first field
 * that does not fit, so fieldsRead says how many fields hold values. The byte classifiers mark
 * commas, blanks, digits and newlines 16 bytes at a time.
 */
#include "mac/line_field_scan.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstring>

#include "common/text_file.h"
#include "table/mac_sample.h"

namespace kelpwise {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// "%d": blanks, an optional sign, at least one digit; values beyond int saturate.
bool scanInt(const char*& p, const char* end, int& out) {
    const char* q = p;
    while (q < end && (*q == ' ' || (*q >= '\t' && *q <= '\r'))) {
        ++q;
    }
    const bool negative = q < end && *q == '-';
    if (q < end && (*q == '+' || *q == '-')) {
        ++q;
    }
    if (q >= end || !isDigit(*q)) {
        return false;
    }
    // One past INT_MAX, so that a negated value can reach INT_MIN exactly; the positive side is
    // cut to INT_MAX below. 99999999999 gives 2147483647, and with a minus sign -2147483648.
    constexpr std::int64_t kBeyond = std::int64_t{INT_MAX} + 1;
    std::int64_t value = 0;
    for (; q < end && isDigit(*q); ++q) {
        value = std::min(value * 10 + (*q - '0'), kBeyond);  // saturate, but read every digit
    }
    value = negative ? -value : value;
    out = static_cast<int>(std::min<std::int64_t>(value, INT_MAX));
    p = q;
    return true;
}

bool comma(const char*& p, const char* end) {
    if (p < end && *p == ',') {
        ++p;
        return true;
    }
    return false;
}

}  // namespace

static_assert(LineReader::kPadding >= 32, "the word scan reads a line's first 32 bytes");

namespace detail {

// The pattern read character by character: any line, any length.
DataLineFields scanDataLineByCharacter(std::string_view line) {
    DataLineFields f;
    const char* p = line.data();
    const char* const end = p + line.size();
    if (!scanInt(p, end, f.year)) {
        return f;
    }
    f.fieldsRead = 1;
    if (!comma(p, end) || !scanInt(p, end, f.month)) {
        return f;
    }
    f.fieldsRead = 2;
    if (!comma(p, end) || !scanInt(p, end, f.day)) {
        return f;
    }
    f.fieldsRead = 3;
    if (!comma(p, end)) {
        return f;
    }
    // "%[^ ,]": one or more characters that are neither a blank nor a comma.
    const char* const countStart = p;
    // A blank ends the count but is not skipped: "2021,5,3,12 ,A,S" finds no comma next and stops
    // at four fields.
    while (p < end && *p != ' ' && *p != ',') {
        ++p;
    }
    if (p == countStart) {
        return f;
    }
    // A view into the line, valid only as long as the line's own text.
    f.count = std::string_view{countStart, static_cast<std::size_t>(p - countStart)};
    f.fieldsRead = 4;
    // "%c": the single character after the comma, whatever it is.
    if (!comma(p, end) || p >= end) {
        return f;
    }
    f.method = *p++;
    f.fieldsRead = 5;
    if (!comma(p, end) || p >= end) {
        return f;
    }
    // Whatever follows the depth character is ignored.
    f.depth = *p;
    f.fieldsRead = 6;
    return f;
}

ByteClasses classifyBytes16Portably(const char* p) {
    using namespace words;
    // Reads 16 bytes whatever the line's length, so all of them must be readable.
    const std::uint64_t low = load(p);
    const std::uint64_t high = load(p + 8);
    return {gather(bytesEqual(low, ',')) | gather(bytesEqual(high, ',')) << 8,
            gather(bytesEqual(low, ' ')) | gather(bytesEqual(high, ' ')) << 8,
            gather(digitBytes(low)) | gather(digitBytes(high)) << 8,
            gather(bytesEqual(low, '\n')) | gather(bytesEqual(high, '\n')) << 8};
}

#if defined(__SSE2__)
ByteClasses classifyBytes16(const char* p) {
    return words::classify16(p);
}
#endif

}  // namespace detail

bool beginsWithValidDate(std::string_view line) {
    return beginsWithValidDate(scanDataLine(line));
}

bool beginsWithValidDate(const DataLineFields& fields) {
    // Three fields suffice: "2021,5,3" counts as a dated line, though checkDataLine then refuses
    // it with FieldCount.
    return fields.fieldsRead >= 3 && isCalendarDate(fields.year, fields.month, fields.day);
}

}  // namespace kelpwise
