#include "table/sample_rules.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <initializer_list>

namespace kelpwise {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

namespace detail {

std::optional<int> countValueInFull(std::string_view text, CountTail tail) {
    const std::string_view number =
        text.front() == '<' || text.front() == '>' ? text.substr(1) : text;
    std::size_t i = 0;
    const auto digitsFrom = [&](std::size_t from) {
        while (i < number.size() && isDigit(number[i])) {
            ++i;
        }
        return number.substr(from, i - from);
    };
    const std::string_view whole = digitsFrom(0);
    if (whole.empty()) {
        return std::nullopt;
    }
    std::string_view fraction;
    if (i < number.size() && number[i] == '.') {
        ++i;
        fraction = digitsFrom(i);
    }
    std::int64_t exponent = 0;
    if (i < number.size() && (number[i] == 'e' || number[i] == 'E')) {
        const std::size_t before = i;
        ++i;
        const bool negative = i < number.size() && number[i] == '-';
        if (i < number.size() && (number[i] == '+' || number[i] == '-')) {
            ++i;
        }
        const std::string_view digits = digitsFrom(i);
        if (digits.empty()) {
            i = before;  // no exponent: what follows the number
        }
        for (const char c : digits) {
            exponent = std::min<std::int64_t>(exponent * 10 + (c - '0'), INT_MAX);
        }
        exponent = negative ? -exponent : exponent;
    }
    if (i != number.size() && tail == CountTail::Refused) {
        return std::nullopt;
    }

    // The digits of whole and fraction as one run, the decimal point `point` digits into it:
    // the value is the run's first `point` digits, and zeros for an exponent beyond them.
    const std::int64_t point = static_cast<std::int64_t>(whole.size()) + exponent;
    std::int64_t value = 0;
    std::int64_t position = 0;
    for (const std::string_view part : {whole, fraction}) {
        for (const char c : part) {
            if (position++ >= point) {
                return static_cast<int>(value);
            }
            value = value * 10 + (c - '0');
            if (value > INT_MAX) {
                return std::nullopt;
            }
        }
    }
    for (; position < point && value != 0; ++position) {
        value *= 10;
        if (value > INT_MAX) {
            return std::nullopt;
        }
    }
    return static_cast<int>(value);
}

}  // namespace detail

}  // namespace kelpwise
