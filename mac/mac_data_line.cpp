#include "mac/mac_data_line.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstring>

#include "mac/mac_sample.h"

namespace kelpwise {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The digits at p, up to eight, read as one 64-bit word without a branch per digit. Needs
// eight readable bytes at p. Returns the number of digits (8: maybe more follow).
unsigned digitRun(const char* p, std::uint32_t& value) {
    std::uint64_t word = 0;
    std::memcpy(&word, p, sizeof word);
    if constexpr (std::endian::native == std::endian::big) {
        word = __builtin_bswap64(word);  // the first character in the lowest byte
    }
    // A byte is a digit when its high nibble is 3 and its low nibble at most 9.
    const std::uint64_t highNibble = (word & 0xF0F0F0F0F0F0F0F0U) ^ 0x3030303030303030U;
    const std::uint64_t lowAbove9 =
        ((word & 0x0F0F0F0F0F0F0F0FU) + 0x0606060606060606U) & 0x1010101010101010U;
    const std::uint64_t notDigit = highNibble | lowAbove9;
    const std::uint64_t flags =
        (((notDigit & 0x7F7F7F7F7F7F7F7FU) + 0x7F7F7F7F7F7F7F7FU) | notDigit) &
        0x8080808080808080U;
    const auto length = static_cast<unsigned>(flags == 0 ? 8 : std::countr_zero(flags) / 8);
    if (length == 0) {
        return 0;
    }
    // Shift the digits to the top so that the free places read as leading zeros, then fold
    // pairs, quads and octets.
    std::uint64_t digits = (word & 0x0F0F0F0F0F0F0F0FU) << (8 * (8 - length));
    digits = (digits * 10 + (digits >> 8)) & 0x00FF00FF00FF00FFU;
    digits = (digits * 100 + (digits >> 16)) & 0x0000FFFF0000FFFFU;
    digits = (digits * 10000 + (digits >> 32)) & 0xFFFFFFFFU;
    value = static_cast<std::uint32_t>(digits);
    return length;
}

// "%d": blanks, an optional sign, at least one digit; values beyond int saturate. Written for
// speed: it runs three times on every line of files with millions of lines.
bool scanInt(const char*& p, const char* end, int& out) {
    if (end - p >= 8) {
        std::uint32_t value = 0;
        const unsigned length = digitRun(p, value);
        if (length > 0 && length < 8) {  // the usual case: a short unsigned number
            out = static_cast<int>(value);
            p += length;
            return true;
        }
    }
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

DataLineFields scanDataLine(std::string_view line) {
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
    while (p < end && *p != ' ' && *p != ',') {
        ++p;
    }
    if (p == countStart) {
        return f;
    }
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
    f.depth = *p;
    f.fieldsRead = 6;
    return f;
}

bool beginsWithValidDate(std::string_view line) {
    const DataLineFields fields = scanDataLine(line);
    if (fields.fieldsRead < 3) {
        return false;
    }
    MacSample date;
    date.year = fields.year;
    date.month = fields.month;
    date.day = fields.day;
    return date.isValidDate();
}

}  // namespace kelpwise
