/*
 * Checks how bytes of unknown encoding become UTF-8 and how such text is made fit for a terminal
 * or a message. Inputs and results are mostly spelled as byte escapes, and the output of the
 * conversion is fed to the validity test and to the conversion again, so the functions are also
 * held to one another.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/text_encoding.h"

namespace kelpwise {
namespace {

struct Conversion {
    std::string bytes;
    std::string text;
};

TEST(TextFromBytes, KeepsValidUtf8AndReadsEveryOtherByteAsWindows1252) {
    // A byte that starts no valid sequence is converted alone and the reading goes on at the next
    // one: of ED A0 80, the ED becomes C3 AD, A0 becomes C2 A0 and 80 becomes the euro sign, E2 82
    // AC.
    const Conversion cases[] = {
        {"Sunnyside Beach", "Sunnyside Beach"},
        {"Plage d'\xC9t\xE9", "Plage d'\xC3\x89t\xC3\xA9"},          // Windows-1252 É, é
        {"Plage d'\xC3\x89t\xC3\xA9", "Plage d'\xC3\x89t\xC3\xA9"},  // already UTF-8
        {"\x80 \x9F", "\xE2\x82\xAC \xC5\xB8"},                      // € and Ÿ
        {"\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},  // undefined
        {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},                      // a surrogate
        {"\xE0\x80\xAF", "\xC3\xA0\xE2\x82\xAC\xC2\xAF"},                      // overlong '/'
        {"\xF0\x80\x80\xAF", "\xC3\xB0\xE2\x82\xAC\xE2\x82\xAC\xC2\xAF"},
        {"\xF4\x90\x80\x80", "\xC3\xB4\xC2\x90\xE2\x82\xAC\xE2\x82\xAC"},  // past U+10FFFF
        {"\xF0\x9F\x8C\x8A", "\xF0\x9F\x8C\x8A"},                          // a four-byte character
        {"\xC3", "\xC3\x83"},                                              // cut short at the end
        {std::string{"a\0b", 3}, std::string{"a\0b", 3}},
    };
    for (const Conversion& c : cases) {
        const std::string text = textFromBytes(c.bytes);
        EXPECT_EQ(text, c.text) << c.bytes;
        EXPECT_TRUE(isValidUtf8(text)) << c.bytes;
        EXPECT_EQ(textFromBytes(text), text) << "converting twice changes nothing";
    }
}

TEST(IsValidUtf8, RefusesWhatStrictDecodersRefuse) {
    for (const char* bad :
         {"\xC0\xAF", "\xC1\xBF", "\xED\xA0\x80", "\xED\xBF\xBF", "\xE0\x80\xAF",
          "\xF0\x80\x80\xAF", "\xF4\x90\x80\x80", "\xF5\x80\x80\x80", "\x80", "\xE2\x82", "\xFF"}) {
        EXPECT_FALSE(isValidUtf8(bad)) << bad;
    }
    // These lie right at the borders of what is refused: ED 9F BF and EE 80 80 are the neighbours
    // of the surrogates, U+D7FF and U+E000, and F4 8F BF BF is U+10FFFF, the last code point.
    for (const char* good : {"", "abc", "\xC2\x80", "\xED\x9F\xBF", "\xEE\x80\x80",
                             "\xF4\x8F\xBF\xBF", "\xEF\xBB\xBF"}) {
        EXPECT_TRUE(isValidUtf8(good)) << good;
    }
}

TEST(TerminalText, CountsCharactersShowsControlsAndCutsLongText) {
    EXPECT_EQ(characterCount("Plage d'\xC3\x89t\xC3\xA9"), 11u);
    EXPECT_EQ(characterCount("\xF0\x9F\x8C\x8A"), 1u);
    EXPECT_EQ(withVisibleControls("a\x1b[2Jb\x07\tc\x7f"), "a\\x1b[2Jb\\x07\tc\\x7f");
    EXPECT_EQ(withVisibleControls("\r\n"), "\\x0d\\x0a");
    // C2 9B is the control U+009B. The literal is split because the hex escape would otherwise
    // take in the digits 31 that follow.
    EXPECT_EQ(withVisibleControls("\xC2\x9B"
                                  "31m \xC3\xA9"),
              "\\u009b31m \xC3\xA9");
    EXPECT_EQ(cutToLength("abcdef", 6), "abcdef");
    // The ellipsis comes on top of the limit: three characters are kept and a fourth is added.
    EXPECT_EQ(cutToLength("abcdef", 3), "abc\xE2\x80\xA6");
    EXPECT_EQ(cutToLength("\xC3\xA9\xC3\xA9\xC3\xA9", 2), "\xC3\xA9\xC3\xA9\xE2\x80\xA6");
}

}  // namespace
}  // namespace kelpwise

namespace kelpwise {
namespace {

// Bytes quoted in a message: text, cut, and no control left as it is, however long the bytes.
TEST(QuotedInMessage, IsTextCutAndEscaped) {
    // The limit counts characters of the converted text, not bytes.
    const struct {
        std::string bytes;
        std::size_t limit;
        std::string shown;
    } cases[] = {
        {"5\nfake.csv: Grade A", 60, "5\\x0afake.csv: Grade A"},
        {"a\r\n\x1b[2Jb\tc\x7f", 60, "a\\x0d\\x0a\\x1b[2Jb\tc\\x7f"},
        {"Caf\xE9 \xC2\x85", 60, "Caf\xC3\xA9 \\u0085"},
        {std::string(1'000'000, 'x') + "\n", 5, "xxxxx\xE2\x80\xA6"},
        {std::string(30, '\xE9'), 3, "\xC3\xA9\xC3\xA9\xC3\xA9\xE2\x80\xA6"},
        {std::string(3, '\xE9'), 3, "\xC3\xA9\xC3\xA9\xC3\xA9"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(quotedInMessage(c.bytes, c.limit), c.shown) << c.bytes.substr(0, 40);
    }
}

}  // namespace
}  // namespace kelpwise
