#include "mac/line_field_scan.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The usual line, "2003,1,15,23,A,S", taken in machine words: the three commas of the date
// are found at once, so the three numbers convert side by side instead of each waiting for
// the one before it. Files of millions of lines spend most of their reading time here.
namespace words {

constexpr std::uint64_t kOnes = 0x0101010101010101U;
constexpr std::uint64_t kHighBits = 0x8080808080808080U;

std::uint64_t load(const char* p) {
    std::uint64_t word = 0;
    std::memcpy(&word, p, sizeof word);
    return word;  // little-endian: the first character in the lowest byte
}

// The high bit of every byte that is not zero.
std::uint64_t nonZeroBytes(std::uint64_t x) {
    return (((x & ~kHighBits) + ~kHighBits) | x) & kHighBits;
}

std::uint64_t bytesEqual(std::uint64_t word, char c) {
    return ~nonZeroBytes(word ^ (kOnes * static_cast<unsigned char>(c))) & kHighBits;
}

std::uint64_t digitBytes(std::uint64_t word) {
    const std::uint64_t highNibbleNot3 = (word & 0xF0F0F0F0F0F0F0F0U) ^ (kOnes * 0x30);
    const std::uint64_t lowAbove9 = ((word & (kOnes * 0x0F)) + kOnes * 0x06) & (kOnes * 0x10);
    return ~nonZeroBytes(highNibbleNot3 | lowAbove9) & kHighBits;
}

// One bit per byte, from the bytes' high bits.
unsigned gather(std::uint64_t highBits) {
    return static_cast<unsigned>((highBits * 0x0002040810204081U) >> 56);
}

// The value of the `length` (1 to 8) digits at p.
std::uint32_t digitsValue(const char* p, unsigned length) {
    std::uint64_t digits = (load(p) & (kOnes * 0x0F)) << (8 * (8 - length));
    digits = (digits * 10 + (digits >> 8)) & 0x00FF00FF00FF00FFU;
    digits = (digits * 100 + (digits >> 16)) & 0x0000FFFF0000FFFFU;
    digits = (digits * 10000 + (digits >> 32)) & 0xFFFFFFFFU;
    return static_cast<std::uint32_t>(digits);
}

detail::ByteClasses classify16(const char* p) {
#if defined(__SSE2__)
    return detail::classifyBytes16(p);
#else
    return detail::classifyBytes16Portably(p);
#endif
}

// Fills `f` from a line of the usual shape and returns true; false leaves the line to the
// character-by-character scan. Reads 16 bytes from the line's start and 16 from the count's.
bool scanUsualLine(std::string_view line, DataLineFields& f) {
    const char* p = line.data();
    const unsigned inLine = line.size() >= 16 ? 0xFFFFU : (1U << line.size()) - 1;
    const detail::ByteClasses head = classify16(p);
    const unsigned commas = head.commas & inLine;
    const unsigned digits = head.digits & inLine;

    // The first three commas, and nothing but one to eight digits before and between them.
    const auto c1 = static_cast<unsigned>(std::countr_zero(commas));
    const unsigned rest = commas & (commas - 1);
    const auto c2 = static_cast<unsigned>(std::countr_zero(rest));
    const unsigned restAfter = rest & (rest - 1);
    const auto c3 = static_cast<unsigned>(std::countr_zero(restAfter));
    if (restAfter == 0) {
        return false;
    }
    const unsigned numberBytes = ((1U << c3) - 1) & ~(1U << c1) & ~(1U << c2);
    const bool usual = (digits & numberBytes) == numberBytes && c1 >= 1 && c1 <= 8 &&
                       c2 - c1 >= 2 && c2 - c1 <= 9 && c3 - c2 >= 2 && c3 - c2 <= 9;
    if (!usual) {
        return false;
    }
    f.year = static_cast<int>(digitsValue(p, c1));
    f.month = static_cast<int>(digitsValue(p + c1 + 1, c2 - c1 - 1));
    f.day = static_cast<int>(digitsValue(p + c2 + 1, c3 - c2 - 1));
    f.fieldsRead = 3;

    // The count: up to the next blank or comma, within the line.
    const std::size_t countStart = c3 + 1;
    const detail::ByteClasses tail = classify16(p + countStart);
    unsigned ends = tail.commas | tail.blanks | 0x100U;
    if (countStart + 8 > line.size()) {
        ends |= ~((1U << (line.size() - countStart)) - 1);  // the line ends there
    }
    const auto countLength = static_cast<unsigned>(std::countr_zero(ends));
    if (countLength == 8) {
        return false;  // a long count: character by character
    }
    if (countLength == 0) {
        return true;
    }
    f.count = line.substr(countStart, countLength);
    const unsigned countDigits = tail.digits & ((1U << countLength) - 1);
    if (countDigits == (1U << countLength) - 1) {
        f.countNumber = static_cast<int>(digitsValue(p + countStart, countLength));
    }
    f.fieldsRead = 4;
    const std::size_t comma1 = countStart + countLength;
    if (comma1 + 1 >= line.size() || p[comma1] != ',') {
        return true;
    }
    f.method = p[comma1 + 1];
    f.fieldsRead = 5;
    if (comma1 + 3 >= line.size() || p[comma1 + 2] != ',') {
        return true;
    }
    f.depth = p[comma1 + 3];
    f.fieldsRead = 6;
    return true;
}

}  // namespace words

// The pattern read character by character: any line, any length.
DataLineFields scanCharacterByCharacter(std::string_view line) {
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

}  // namespace

namespace detail {

ByteClasses classifyBytes16Portably(const char* p) {
    using namespace words;
    const std::uint64_t low = load(p);
    const std::uint64_t high = load(p + 8);
    return {gather(bytesEqual(low, ',')) | gather(bytesEqual(high, ',')) << 8,
            gather(bytesEqual(low, ' ')) | gather(bytesEqual(high, ' ')) << 8,
            gather(digitBytes(low)) | gather(digitBytes(high)) << 8};
}

#if defined(__SSE2__)
ByteClasses classifyBytes16(const char* p) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i digits = _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8('0' - 1)),
                                         _mm_cmplt_epi8(bytes, _mm_set1_epi8('9' + 1)));
    return {static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(',')))),
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' ')))),
            static_cast<unsigned>(_mm_movemask_epi8(digits))};
}
#endif

}  // namespace detail

DataLineFields scanDataLine(std::string_view line, std::size_t readable) {
    // The word scan reads 16 bytes from the line's start and 16 from as far in as byte 15.
    constexpr std::size_t kWordWindow = 31;
    static_assert(LineReader::kPadding >= kWordWindow);
    if constexpr (std::endian::native == std::endian::little) {
        DataLineFields f;
        if (readable >= kWordWindow && words::scanUsualLine(line, f)) {
            return f;
        }
    }
    return scanCharacterByCharacter(line);
}

bool beginsWithValidDate(std::string_view line) {
    const DataLineFields fields = scanDataLine(line);
    return fields.fieldsRead >= 3 && isCalendarDate(fields.year, fields.month, fields.day);
}

}  // namespace kelpwise
