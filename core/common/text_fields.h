#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace kelpwise {

// The comma-separated fields of a line; field 1 is element 0. A line always has one field.
[[nodiscard]] std::vector<std::string_view> splitFields(std::string_view line);

// Whether the first `n` characters of `line` and `text` agree, the end of either counting as
// a character: with a `text` shorter than `n`, `line` must end where `text` ends.
[[nodiscard]] bool agreesOver(std::string_view line, std::string_view text, std::size_t n);

// The decimal integer at the start of `field` after blanks and a sign; nothing when there is
// no digit. Values beyond int saturate.
[[nodiscard]] std::optional<int> leadingInteger(std::string_view field);
// The same, 0 when there is no digit.
[[nodiscard]] int leadingIntegerOrZero(std::string_view field);
// The decimal number at the start of `field` after blanks; 0 when there is none.
[[nodiscard]] double leadingNumber(std::string_view field);

}  // namespace kelpwise
