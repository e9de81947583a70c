#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

namespace kelpwise {

// The fields of a data line "year,month,day,count,method,depth", scanned the way the file
// format has always been read: each integer may have leading blanks and a sign, no blank may
// stand before a comma, the count runs to the next blank or comma, and method and depth are
// the single characters after their commas.
struct DataLineFields {
    int fieldsRead = 0;  // how many of the six were read, in order
    int year = 0;
    int month = 0;
    int day = 0;
    std::string_view count;
    int countNumber = -1;  // the count's value when the scan saw it is plain digits
    char method = '\0';
    char depth = '\0';
};

// Whether `line` begins with year,month,day forming a valid date: where the data begins.
[[nodiscard]] bool beginsWithValidDate(std::string_view line);
// The same of a line's fields, scanned already.
[[nodiscard]] bool beginsWithValidDate(const DataLineFields& fields);

namespace detail {

// The rule itself, read character by character: what scanDataLine gives for any line, whatever
// path it takes. Tests hold the word scan to it.
[[nodiscard]] DataLineFields scanDataLineByCharacter(std::string_view line);

// One bit per byte of the 16 bytes at p: which are commas, which blanks, which digits, which
// line ends ('\n'). The
// scan's building block, in plain integer arithmetic and, where the processor has SSE2 (every
// x86-64), with the vector unit; both are here so that tests can hold them to each other.
struct ByteClasses {
    unsigned commas;
    unsigned blanks;
    unsigned digits;
    unsigned lineEnds;
    bool operator==(const ByteClasses&) const = default;
};
[[nodiscard]] ByteClasses classifyBytes16Portably(const char* p);
#if defined(__SSE2__)
[[nodiscard]] ByteClasses classifyBytes16(const char* p);
#endif

// The usual line, "2003,1,15,23,A,S", taken in machine words: the three commas of the date
// are found at once, so the three numbers convert side by side instead of each waiting for
// the one before it. Files of millions of lines spend most of their reading time here.
namespace words {

inline constexpr std::uint64_t kOnes = 0x0101010101010101U;
inline constexpr std::uint64_t kHighBits = 0x8080808080808080U;

inline std::uint64_t load(const char* p) {
    std::uint64_t word = 0;
    std::memcpy(&word, p, sizeof word);
    return word;  // little-endian: the first character in the lowest byte
}

// The high bit of every byte that is not zero.
inline std::uint64_t nonZeroBytes(std::uint64_t x) {
    return (((x & ~kHighBits) + ~kHighBits) | x) & kHighBits;
}

inline std::uint64_t bytesEqual(std::uint64_t word, char c) {
    return ~nonZeroBytes(word ^ (kOnes * static_cast<unsigned char>(c))) & kHighBits;
}

inline std::uint64_t digitBytes(std::uint64_t word) {
    const std::uint64_t highNibbleNot3 = (word & 0xF0F0F0F0F0F0F0F0U) ^ (kOnes * 0x30);
    const std::uint64_t lowAbove9 = ((word & (kOnes * 0x0F)) + kOnes * 0x06) & (kOnes * 0x10);
    return ~nonZeroBytes(highNibbleNot3 | lowAbove9) & kHighBits;
}

// One bit per byte, from the bytes' high bits.
inline unsigned gather(std::uint64_t highBits) {
    return static_cast<unsigned>((highBits * 0x0002040810204081U) >> 56);
}

// The value of the `length` (1 to 8) digits at p.
inline std::uint32_t digitsValue(const char* p, unsigned length) {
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
    std::uint32_t lineEnds;
};

#if defined(__SSE2__)
inline ByteClasses classify16(const char* p) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i digits = _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8('0' - 1)),
                                         _mm_cmplt_epi8(bytes, _mm_set1_epi8('9' + 1)));
    return {static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(',')))),
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' ')))),
            static_cast<unsigned>(_mm_movemask_epi8(digits)),
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n'))))};
}
#else
inline ByteClasses classify16(const char* p) {
    return classifyBytes16Portably(p);
}
#endif

inline ByteClasses32 classify32(const char* p) {
    const ByteClasses low = classify16(p);
    const ByteClasses high = classify16(p + 16);
    return {low.commas | high.commas << 16, low.blanks | high.blanks << 16,
            low.digits | high.digits << 16, low.lineEnds | high.lineEnds << 16};
}

// The bytes before byte n (n below 32).
inline std::uint32_t bytesBelow(unsigned n) {
    return (std::uint32_t{1} << n) - 1;
}

// The places of the first five set bits of `commas` (a window's commas); nothing where it
// has fewer. With no branch on the first four: where there are fewer than four, those missing
// come out as 32, and only the count decides.
inline std::optional<std::array<unsigned, 5>> firstFiveCommas(std::uint32_t commas) {
    std::array<unsigned, 5> at{};
    const auto next = [&commas] {
        const auto place = static_cast<unsigned>(std::countr_zero(commas));
        commas &= commas - 1;
        return place;
    };
    at[0] = next();
    at[1] = next();
    at[2] = next();
    at[3] = next();
    if (commas == 0) {
        return std::nullopt;
    }
    at[4] = next();
    return at;
}

// Fills `f` from a line whose six fields lie in its first 32 bytes in the usual shape and
// returns true: year, month and day of one to eight digits, a count without blanks, then
// method and depth of one character each, commas between. Every other line returns false and
// is left to the character-by-character scan, which is the rule; this path only finds what it
// would find, sooner. All five commas come from one look at 32 bytes, with no loop and no
// branch that depends on the fields' lengths, so the four numbers convert side by side.
inline bool scanUsualLine(std::string_view line, DataLineFields& f) {
    const char* p = line.data();
    const std::size_t size = line.size();
    const ByteClasses32 classes = classify32(p);
    // Commas past the line's end need no mask: the depth must lie within the line, so a line
    // whose fifth comma is not in it fails the last test below.
    const std::optional<std::array<unsigned, 5>> five = firstFiveCommas(classes.commas);
    if (!five) {
        return false;  // fewer than five commas in the window
    }
    const auto [c1, c2, c3, c4, c5] = *five;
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

// The value of the `length` (1 or 2) digits at p, without a branch: the lengths of a file's
// months and days come in no order a processor could guess.
inline int oneOrTwoDigits(const char* p, unsigned length) {
    std::uint16_t bytes = 0;
    std::memcpy(&bytes, p, sizeof bytes);
    const std::uint32_t digits = (std::uint32_t{bytes} & 0x0F0FU) << (8 * (2 - length));
    return static_cast<int>((digits & 0xFFU) * 10 + ((digits >> 8) & 0xFFU));
}

// A line of the common shape and its line end, as scanCommonLine finds them.
struct CommonLine {
    std::size_t length = 0;  // the line as LineReader cuts it: without '\n' and a '\r' before it
    std::size_t taken = 0;   // with them: where the next line begins; 0 for any other line
};

// The line at p, of the `inText` bytes of text left (32 bytes from p can be read), if it is
// of the shape nearly every line of a data file has: "2003,1,15,23,A,S" then "\n" or "\r\n",
// within the 32 bytes; a year of four digits, a month and a day of one or two, a count of one
// to eight, a method and a depth of one byte each, and nothing after the depth. The line's end
// is found in the same look at the bytes as its commas, and the numbers are plain digits, so
// such a line is cut and scanned in one pass. Any other line gives `taken` 0 and is left to
// the line's cut and scanDataLine, which is the rule: this path only finds what the rule would
// find, sooner.
inline CommonLine scanCommonLine(const char* p, std::size_t inText, DataLineFields& f) {
    constexpr unsigned kWindow = 32;
    const ByteClasses32 classes = classify32(p);
    const std::uint32_t ends =
        classes.lineEnds &
        (inText >= kWindow ? ~std::uint32_t{0} : bytesBelow(static_cast<unsigned>(inText)));
    if (ends == 0) {
        return {};
    }
    const auto end = static_cast<unsigned>(std::countr_zero(ends));
    const std::uint32_t lineCommas = classes.commas & bytesBelow(end);
    const std::optional<std::array<unsigned, 5>> five = firstFiveCommas(lineCommas);
    if (!five) {
        return {};  // fewer than five commas before the line's end
    }
    const auto [c1, c2, c3, c4, c5] = *five;
    // The line ends right after the depth, as LineReader cuts it: one '\r' before the '\n' is
    // no part of it. (The line's end lies after its fifth comma.)
    const unsigned length = end - (p[end - 1] == '\r' ? 1 : 0);
    // Every byte before the fourth comma is a digit or one of the three commas before it.
    const bool digitsOnly = ((~classes.digits ^ lineCommas) & bytesBelow(c4)) == 0;
    // Unsigned differences: a field of no digits wraps round and fails its test too.
    const bool common = c1 == 4 && c2 - c1 - 2 < 2 && c3 - c2 - 2 < 2 && c4 - c3 - 2 < 8 &&
                        c5 == c4 + 2 && length == c5 + 2 && digitsOnly;
    if (!common) {
        return {};
    }
    std::uint32_t year = 0;
    std::memcpy(&year, p, sizeof year);
    year &= 0x0F0F0F0FU;
    year = (year * 10 + (year >> 8)) & 0x00FF00FFU;
    f.year = static_cast<int>((year * 100 + (year >> 16)) & 0xFFFFU);
    f.month = oneOrTwoDigits(p + c1 + 1, c2 - c1 - 1);
    f.day = oneOrTwoDigits(p + c2 + 1, c3 - c2 - 1);
    const unsigned countLength = c4 - c3 - 1;
    f.count = std::string_view{p + c3 + 1, countLength};
    f.countNumber = static_cast<int>(digitsValue(p + c3 + 1, countLength));
    f.method = p[c4 + 1];
    f.depth = p[c5 + 1];
    f.fieldsRead = 6;
    return {length, std::size_t{end} + 1};
}

}  // namespace words

}  // namespace detail

// `readable` is how many bytes from line.data() may be read (LineReader::readableFrom): with
// a few bytes to spare after the line, it is scanned in whole machine words. Inline, so that
// a file's loop over its lines keeps the fields in registers.
inline DataLineFields scanDataLine(std::string_view line, std::size_t readable = 0) {
    // The word scan reads the line's first 32 bytes, and 8 from the start of any field within
    // the line.
    constexpr std::size_t kWordWindow = 32;
    constexpr std::size_t kWordAfterLine = 8;
    if constexpr (std::endian::native == std::endian::little) {
        DataLineFields f;
        if (readable >= std::max(kWordWindow, line.size() + kWordAfterLine) &&
            detail::words::scanUsualLine(line, f)) {
            return f;
        }
    }
    return detail::scanDataLineByCharacter(line);
}

}  // namespace kelpwise
