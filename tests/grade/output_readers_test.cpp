/*
 * Pins down both readers with literal inputs: texts the JSON reader must refuse, one nested
 * document whose decoded values are compared in turn, and csv text with quotes, commas and line
 * ends inside fields. Each test stands alone and needs no files.
 */
#include "output_readers.h"

#include <gtest/gtest.h>

namespace kelpwise::testing {
namespace {

// The grader's tests trust this reader to refuse what strict decoders refuse.
TEST(StrictJsonReader, RefusesWhatStrictDecodersRefuse) {
    StrictJsonReader json;
    // The first three hold bytes that UTF-8 forbids: an encoded surrogate, an overlong form and a
    // code point above U+10FFFF. The others break the grammar or the string rules. One reader
    // takes them all, so a failed read must not spoil the next.
    for (const char* bad : {"\"\xED\xA0\x80\"",
                            "\"\xE0\x80\xAF\"",
                            "\"\xF4\x90\x80\x80\"",
                            "\"\\ud800\"",
                            "\"\\udc00\"",
                            "\"\\ud800\\u0041\"",
                            "\"a\x01\"",
                            "\"a\x1b\"",
                            "\"\\x41\"",
                            "\"open",
                            "[1,]",
                            "[1 2]",
                            "01",
                            "1.",
                            "-",
                            "{\"a\" 1}",
                            "{a: 1}",
                            "[] x",
                            "",
                            "nul"}) {
        EXPECT_FALSE(json.read(bad)) << bad;
    }
}

TEST(StrictJsonReader, DecodesStringsNumbersAndNesting) {
    StrictJsonReader json;
    // The leading space and the closing line feed check that space is skipped on both sides of the
    // value.
    const std::optional<JsonValue> value = json.read(
        " [{\"a\": \"\\ud83c\\udf0a \\u00e9\\n\\\"\", \"b\": -1.5e3, \"c\": null, "
        "\"d\": [true, false]}, \"\xC3\xA9\"]\n");
    ASSERT_TRUE(value) << json.error();
    // An assertion, not an expectation, since the indexing below needs both items.
    ASSERT_EQ(value->items.size(), 2u);
    const JsonValue& object = value->items[0];
    EXPECT_EQ(object.keys, (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(object.at("a").text, "\xF0\x9F\x8C\x8A \xC3\xA9\n\"");
    EXPECT_EQ(object.at("b").number, -1500.0);
    EXPECT_EQ(object.at("c").kind, JsonValue::Kind::Null);
    EXPECT_TRUE(object.at("d").items[0].boolean);
    EXPECT_FALSE(object.at("d").items[1].boolean);
    // `c` is null and `e` is absent; both have kind Null, and only `missing` tells them apart.
    EXPECT_TRUE(object.at("e").missing);
    EXPECT_FALSE(object.at("c").missing);
    EXPECT_EQ(value->items[1].text, "\xC3\xA9");
}

// The grader's csv tests read trailing empty fields, guarded texts and quoted line ends.
TEST(GraderCsvReader, ReadsQuotedFieldsAndEmptyTrailingFields) {
    const std::vector<std::vector<std::string>> records =
        csvRecords("a,b,\r\n\"'=x(\"\"y\"\",z)\",\"'\rR\",\"two\nlines\"\n,,\n");
    // The comma, the carriage return and the line feed inside quotes must split nothing, so there
    // are three records, not four.
    ASSERT_EQ(records.size(), 3U);
    EXPECT_EQ(records[0], (std::vector<std::string>{"a", "b", ""}));
    EXPECT_EQ(records[1], (std::vector<std::string>{"'=x(\"y\",z)", "'\rR", "two\nlines"}));
    EXPECT_EQ(records[2], (std::vector<std::string>{"", "", ""}));
}

}  // namespace
}  // namespace kelpwise::testing
