#pragma once

#include <cstddef>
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

// `readable` is how many bytes from line.data() may be read (LineReader::readableFrom): with
// a few bytes to spare after the line, it is scanned in whole machine words.
[[nodiscard]] DataLineFields scanDataLine(std::string_view line, std::size_t readable = 0);

// Whether `line` begins with year,month,day forming a valid date: where the data begins.
[[nodiscard]] bool beginsWithValidDate(std::string_view line);

namespace detail {

// The rule itself, read character by character: what scanDataLine gives for any line, whatever
// path it takes. Tests hold the word scan to it.
[[nodiscard]] DataLineFields scanDataLineByCharacter(std::string_view line);

// One bit per byte of the 16 bytes at p: which are commas, which blanks, which digits. The
// scan's building block, in plain integer arithmetic and, where the processor has SSE2 (every
// x86-64), with the vector unit; both are here so that tests can hold them to each other.
struct ByteClasses {
    unsigned commas;
    unsigned blanks;
    unsigned digits;
    bool operator==(const ByteClasses&) const = default;
};
[[nodiscard]] ByteClasses classifyBytes16Portably(const char* p);
#if defined(__SSE2__)
[[nodiscard]] ByteClasses classifyBytes16(const char* p);
#endif

}  // namespace detail

}  // namespace kelpwise
