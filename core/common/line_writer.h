#pragma once

#include <string>
#include <string_view>

namespace kelpwise {

// Builds the text of a report in memory, so that it reaches its file in one all-or-nothing
// save. Layout text marks line ends with '\n', which become CR LF; values go in as held.
class LineWriter {
public:
    // Layout text: every '\n' is written as CR LF.
    LineWriter& text(std::string_view layout);
    // A value exactly as held.
    LineWriter& value(std::string_view held) {
        content_.append(held);
        return *this;
    }
    LineWriter& value(int number);
    // A double in general format with six significant digits, as "%g" gives it.
    LineWriter& value(double number);
    LineWriter& endLine() { return text("\n"); }

    [[nodiscard]] const std::string& content() const { return content_; }

private:
    std::string content_;
};

// General format with six significant digits, trailing zeros dropped ("%g").
[[nodiscard]] std::string formatGeneral(double number);

}  // namespace kelpwise
