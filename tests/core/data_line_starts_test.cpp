#include "common/data_line_starts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kelpwise {
namespace {

// Each text in a buffer of exactly its size, so that a look past its end is a fault under
// AddressSanitizer: a text read from memory has no padding after it.
struct ExactText {
    explicit ExactText(const std::string& text)
        : bytes(std::make_unique<char[]>(std::max<std::size_t>(text.size(), 1))),
          size(text.size()) {
        std::copy(text.begin(), text.end(), bytes.get());
    }
    [[nodiscard]] std::string_view view() const { return {bytes.get(), size}; }
    std::unique_ptr<char[]> bytes;
    std::size_t size;
};

// A line is passed over by its first byte: one that may begin a date (blanks and control
// characters, a sign, a digit) or the heading ('*') is not, wherever it stands in a window of
// 32 bytes and however the text ends.
TEST(DataLineStarts, ALineThatMayBeginADateIsFoundByItsFirstByte) {
    const std::string names(40, 'x');  // a line longer than a window
    struct Case {
        std::string text;
        bool mayHold;
        std::int64_t linesBefore;  // the lines passed over before it, or all of them
    };
    const std::vector<Case> cases{
        {"", false, 0},
        {"Beach,2020-01-15,5", false, 1},
        {"Beach,2020-01-15,5\n", false, 1},
        {"Beach\n" + names + "\n" + names, false, 3},
        {"Beach\n2021,7,5,40\n", true, 1},
        {"Beach\n" + names + "\n7", true, 2},  // the last byte of the text, without a line end
        {names + "\n" + names + "\n-1", true, 2},
        {"Beach\n\n", true, 1},  // a blank line
        {"Beach\r\n\r\n", true, 1},
        {"Beach\n *MAC*\n", true, 1},
        {"Beach\n*MAC*\n", true, 1},
        {"Beach\n:\n", false, 2},
        {"Beach\n\"2021\",7\n", false, 2},        // a quote is no date's first byte
        {std::string(31, 'y') + "\n1", true, 1},  // the next line right after a window
        {std::string(30, 'y') + "\n1", true, 1},
        {std::string(32, 'y') + "\n1", true, 1},
    };
    for (const Case& c : cases) {
        const ExactText text{c.text};
        std::int64_t lines = 0;
        const std::size_t at = nextPossibleDataLine(text.view(), 0, lines);
        EXPECT_EQ(mayHoldDataLine(text.view()), c.mayHold) << c.text;
        EXPECT_EQ(at < c.text.size(), c.mayHold) << c.text;
        EXPECT_EQ(lines, c.linesBefore) << c.text;
        if (c.mayHold) {
            EXPECT_TRUE(at == 0 || c.text[at - 1] == '\n') << c.text << " at " << at;
        }
    }
    // From every line start of a text, the next possible line is the first from there.
    const std::string text = "Beach\n1\n" + names + "\n+2\n" + names + "\n" + names + "\n\n";
    const ExactText exact{text};
    for (std::size_t from = 0; from < text.size(); from = text.find('\n', from) + 1) {
        std::size_t expected = from;
        while (expected < text.size() && text[expected] != '\n' &&
               std::string_view{"\t +-0123456789*"}.find(text[expected]) == std::string::npos) {
            expected = text.find('\n', expected) + 1;
        }
        std::int64_t lines = 0;
        EXPECT_EQ(nextPossibleDataLine(exact.view(), from, lines), expected) << from;
    }
}

}  // namespace
}  // namespace kelpwise
