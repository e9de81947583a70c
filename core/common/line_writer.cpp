/*
 * Appends layout text and numbers to one string in call order; numbers go through std::to_chars,
 * so no locale changes them.
 */
#include "common/line_writer.h"

#include <array>
#include <charconv>

namespace kelpwise {

LineWriter& LineWriter::text(std::string_view layout) {
    for (std::size_t start = 0;;) {
        const std::size_t end = layout.find('\n', start);
        // On the last piece end is npos, and substr cuts the oversized count to what is left.
        content_.append(layout.substr(start, end - start));
        if (end == std::string_view::npos) {
            break;
        }
        content_.append("\r\n");
        start = end + 1;
    }
    return *this;
}

LineWriter& LineWriter::value(int number) {
    std::array<char, 16> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), number);
    content_.append(buffer.data(), result.ptr);
    return *this;
}

LineWriter& LineWriter::value(double number) {
    content_.append(formatGeneral(number));
    return *this;
}

std::string formatGeneral(double number) {
    std::array<char, 32> buffer{};
    // 1234567.0 gives "1.23457e+06"; to_chars adds no terminator, so result.ptr marks the end.
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), number,
                                      std::chars_format::general, 6);
    return {buffer.data(), result.ptr};
}

}  // namespace kelpwise
