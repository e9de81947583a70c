#include "table/sample_rules.h"

#include <climits>
#include <cstdint>

namespace kelpwise {

std::optional<int> detail::countValueInFull(std::string_view text, CountTail tail) {
    std::size_t at = text.front() == '<' || text.front() == '>' ? 1 : 0;
    // Adds the digits at `at` to `number`, and says how many there were.
    const auto takeDigits = [&](std::int64_t& number) {
        const std::size_t from = at;
        for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
            number = number * 10 + (text[at] - '0');
        }
        return static_cast<std::int64_t>(at - from);
    };
    // The digits of the whole number and of its decimal part as one number: a count's eleven
    // characters at most fit in 64 bits.
    std::int64_t digits = 0;
    if (takeDigits(digits) == 0) {
        return std::nullopt;
    }
    std::int64_t decimals = 0;
    if (at < text.size() && text[at] == '.') {
        ++at;
        decimals = takeDigits(digits);
    }
    std::int64_t exponent = 0;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        const std::size_t before = at++;
        const bool negative = at < text.size() && text[at] == '-';
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
            ++at;
        }
        if (takeDigits(exponent) == 0) {
            at = before;  // no exponent: what follows the number
        }
        exponent = negative ? -exponent : exponent;
    }
    if (at != text.size() && tail == CountTail::Refused) {
        return std::nullopt;
    }
    // The decimal point moved by the exponent, and the digits after it dropped.
    for (std::int64_t shift = exponent - decimals; shift < 0 && digits != 0; ++shift) {
        digits /= 10;
    }
    for (std::int64_t shift = exponent - decimals; shift > 0 && digits != 0 && digits <= INT_MAX;
         --shift) {
        digits *= 10;
    }
    if (digits > INT_MAX) {
        return std::nullopt;
    }
    return static_cast<int>(digits);
}

}  // namespace kelpwise
