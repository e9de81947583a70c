/*
 * Splits a line at its commas and reads numbers from the front of a field, using views into the
 * caller's text, so the fields are valid only as long as that text. The number readers skip
 * leading blanks first and ignore whatever follows the number.
 */
#include "common/text_fields.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>

namespace kelpwise {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view skipBlanks(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) {
        ++i;
    }
    return text.substr(i);
}

}  // namespace

std::vector<std::string_view> splitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        const std::size_t comma = line.find(',', start);
        // With no comma left, the count is huge and substr cuts it to the rest. After a final
        // comma, start equals the line's size and the field is empty: "a," gives "a" and "".
        fields.push_back(line.substr(start, comma - start));
        if (comma == std::string_view::npos) {
            return fields;
        }
        start = comma + 1;
    }
}

bool agreesOver(std::string_view line, std::string_view text, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        const bool lineEnded = i >= line.size();
        const bool textEnded = i >= text.size();
        if (lineEnded || textEnded) {
            // With n = 3, "ab" agrees with "ab" but not with "abc".
            return lineEnded && textEnded;
        }
        if (line[i] != text[i]) {
            return false;
        }
    }
    return true;
}

std::optional<int> leadingInteger(std::string_view field) {
    std::string_view rest = skipBlanks(field);
    const bool negative = !rest.empty() && rest.front() == '-';
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
        rest.remove_prefix(1);
    }
    if (rest.empty() || rest.front() < '0' || rest.front() > '9') {
        return std::nullopt;
    }
    // One past INT_MAX, so that negating it gives exactly INT_MIN; a positive value is cut to
    // INT_MAX at the end.
    constexpr std::int64_t kBeyond = std::int64_t{INT_MAX} + 1;
    std::int64_t value = 0;
    for (std::size_t i = 0; i < rest.size() && rest[i] >= '0' && rest[i] <= '9'; ++i) {
        value = std::min(value * 10 + (rest[i] - '0'), kBeyond);  // saturate, read every digit
    }
    value = negative ? -value : value;
    return static_cast<int>(std::min<std::int64_t>(value, INT_MAX));
}

int leadingIntegerOrZero(std::string_view field) {
    return leadingInteger(field).value_or(0);
}

double leadingNumber(std::string_view field) {
    std::string_view rest = skipBlanks(field);
    // from_chars takes a minus sign but no plus.
    if (!rest.empty() && rest.front() == '+') {
        rest.remove_prefix(1);
    }
    double value = 0.0;
    const auto result = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    // A number out of double's range also gives 0.
    return result.ec == std::errc{} ? value : 0.0;
}

}  // namespace kelpwise
