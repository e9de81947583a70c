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
    char method = '\0';
    char depth = '\0';
};

// Bytes a caller keeps readable after the text it scans, so that a line can be taken in whole
// machine words whatever its length.
inline constexpr std::size_t kScanPadding = 32;

// `readable` is how many bytes from line.data() may be read: a caller whose text ends in
// kScanPadding bytes of padding passes the distance to the end of the padding, and the line
// is scanned in whole words; anyone else leaves it out.
[[nodiscard]] DataLineFields scanDataLine(std::string_view line, std::size_t readable = 0);

// Whether `line` begins with year,month,day forming a valid date: where the data begins.
[[nodiscard]] bool beginsWithValidDate(std::string_view line);

}  // namespace kelpwise
