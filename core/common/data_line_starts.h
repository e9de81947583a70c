#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kelpwise {

// Where the first line from `from` (where a line begins) on that may begin with a date, or be
// a combined file's MAC heading, begins; text.size() if none does. `lines` counts the lines passed
// over. A line is passed over by its first byte alone, 32 at a time: a date's year may follow
// only blanks and control characters (up to ' '), a sign or a digit, the heading begins with
// '*', and '*' to '9' holds all three. Every other line has no field, and no date.
[[nodiscard]] std::size_t nextPossibleDataLine(std::string_view text, std::size_t from,
                                               std::int64_t& lines);

// Whether a line that begins with the byte `first` may begin with a date, by the rule above.
[[nodiscard]] constexpr bool mayBeginDataLine(char first) {
    const auto byte = static_cast<unsigned char>(first);
    return byte <= ' ' || (byte >= '*' && byte <= '9');
}

// Whether a line of `text`, which begins where a line does, may begin with a date.
[[nodiscard]] bool mayHoldDataLine(std::string_view text);

}  // namespace kelpwise
