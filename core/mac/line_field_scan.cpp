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

// One bit per byte of the 32 bytes at p. Kept inline: the scan of every line starts here.
struct ByteClasses32 {
    std::uint32_t commas;
    std::uint32_t blanks;
    std::uint32_t digits;
};

#if defined(__SSE2__)
detail::ByteClasses classify16(const char* p) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i digits = _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8('0' - 1)),
                                         _mm_cmplt_epi8(bytes, _mm_set1_epi8('9' + 1)));
    return {static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(',')))),
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' ')))),
            static_cast<unsigned>(_mm_movemask_epi8(digits))};
}
#else
detail::ByteClasses classify16(const char* p) {
    return detail::classifyBytes16Portably(p);
}
#endif

ByteClasses32 classify32(const char* p) {
    const detail::ByteClasses low = classify16(p);
    const detail::ByteClasses high = classify16(p + 16);
    return {low.commas | high.commas << 16, low.blanks | high.blanks << 16,
            low.digits | high.digits << 16};
}

// The bytes before byte n (n below 32).
std::uint32_t bytesBelow(unsigned n) {
    return (std::uint32_t{1} << n) - 1;
}

// Fills `f` from a line whose six fields lie in its first 32 bytes in the usual shape and
// returns true: year, month and day of one to eight digits, a count without blanks, then
// method and depth of one character each, commas between. Every other line returns false and
// is left to the character-by-character scan, which is the rule; this path only finds what it
// would find, sooner. All five commas come from one look at 32 bytes, with no loop and no
// branch that depends on the fields' lengths, so the four numbers convert side by side.
bool scanUsualLine(std::string_view line, DataLineFields& f) {
    const char* p = line.data();
    const std::size_t size = line.size();
    const ByteClasses32 classes = classify32(p);
    // Commas past the line's end need no mask: the depth must lie within the line, so a line
    // whose fifth comma is not in it fails the last test below.
    std::uint32_t commas = classes.commas;
    const auto nextComma = [&commas] {
        const auto at = static_cast<unsigned>(std::countr_zero(commas));
        commas &= commas - 1;
        return at;
    };
    const unsigned c1 = nextComma();
    const unsigned c2 = nextComma();
    const unsigned c3 = nextComma();
    const unsigned c4 = nextComma();
    if (commas == 0) {
        return false;  // fewer than five commas in the window
    }
    const unsigned c5 = nextComma();
    const std::uint32_t numberBytes =
        bytesBelow(c3) & ~(std::uint32_t{1} << c1) & ~(std::uint32_t{1} << c2);
    const std::uint32_t countBytes = bytesBelow(c4) & ~bytesBelow(c3 + 1);
    // Unsigned differences: a length of 0 wraps round and fails its test too.
    const bool usual = (classes.digits & numberBytes) == numberBytes &&
                       (classes.blanks & countBytes) == 0 && c1 - 1 < 8 && c2 - c1 - 2 < 8 &&
                       c3 - c2 - 2 < 8 && c4 - c3 >= 2 && c5 == c4 + 2 && c5 + 1 < size;
    if (!usual) {
        return false;
    }
    f.year = static_cast<int>(digitsValue(p, c1));
    f.month = static_cast<int>(digitsValue(p + c1 + 1, c2 - c1 - 1));
    f.day = static_cast<int>(digitsValue(p + c2 + 1, c3 - c2 - 1));
    const unsigned countLength = c4 - c3 - 1;
    f.count = line.substr(c3 + 1, countLength);
    if (countLength <= 8 && (classes.digits & countBytes) == countBytes) {
        f.countNumber = static_cast<int>(digitsValue(p + c3 + 1, countLength));
    }
    f.method = p[c4 + 1];
    f.depth = p[c5 + 1];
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

DataLineFields scanDataLineByCharacter(std::string_view line) {
    return scanCharacterByCharacter(line);
}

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
    return words::classify16(p);
}
#endif

}  // namespace detail

DataLineFields scanDataLine(std::string_view line, std::size_t readable) {
    // The word scan reads the line's first 32 bytes, and 8 from the start of any field within
    // the line.
    constexpr std::size_t kWordWindow = 32;
    constexpr std::size_t kWordAfterLine = 8;
    static_assert(LineReader::kPadding >= kWordWindow);
    if constexpr (std::endian::native == std::endian::little) {
        DataLineFields f;
        if (readable >= std::max(kWordWindow, line.size() + kWordAfterLine) &&
            words::scanUsualLine(line, f)) {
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
