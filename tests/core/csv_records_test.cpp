#include "table/csv_records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "common/text_file.h"
#include "table/table_header.h"

namespace kelpwise {
namespace {

using Records = std::vector<std::vector<std::string>>;

// Every record of `text`, with the line each begins on.
struct Read {
    Records records;
    std::vector<std::int64_t> lines;
    bool unterminated = false;
};

Read readAll(std::string_view text, char separator) {
    Read read;
    CsvRecords records{text, separator};
    std::vector<std::string_view> fields;
    while (records.next(fields)) {
        read.records.emplace_back(fields.begin(), fields.end());
        read.lines.push_back(records.recordLine());
        read.unterminated = read.unterminated || records.unterminatedQuote();
    }
    return read;
}

struct FieldCase {
    const char* name;
    std::string text;
    char separator;
    Records expected;
};

class CsvFields : public ::testing::TestWithParam<FieldCase> {};

TEST_P(CsvFields, SplitAsRfc4180Has) {
    const FieldCase& c = GetParam();
    EXPECT_EQ(readAll(c.text, c.separator).records, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CsvFields,
    ::testing::Values(
        FieldCase{"Plain", "a,b,c\n1,2,3\n", ',', {{"a", "b", "c"}, {"1", "2", "3"}}},
        FieldCase{"NoFinalLineEnd", "a,b\n1,2", ',', {{"a", "b"}, {"1", "2"}}},
        FieldCase{"CrLf", "a,b\r\n1,2\r\n", ',', {{"a", "b"}, {"1", "2"}}},
        FieldCase{"CrAtTheEnd", "a,b\r", ',', {{"a", "b"}}},
        FieldCase{"LoneCrIsData", "a\rb,c\n", ',', {{"a\rb", "c"}}},
        FieldCase{"EmptyFields", ",a,,\n", ',', {{"", "a", "", ""}}},
        FieldCase{"EmptyLine", "a\n\nb\n", ',', {{"a"}, {""}, {"b"}}},
        FieldCase{"Semicolon", "a;b,c\n", ';', {{"a", "b,c"}}},
        FieldCase{"Tab", "a\tb c\n", '\t', {{"a", "b c"}}},
        FieldCase{"QuotedComma", "\"Beach, North\",5\n", ',', {{"Beach, North", "5"}}},
        FieldCase{"DoubledQuotes", "\"The \"\"Cove\"\"\",5\n", ',', {{"The \"Cove\"", "5"}}},
        FieldCase{"OnlyAQuote", "\"\"\"\"\n", ',', {{"\""}}},
        FieldCase{"EmptyQuoted", "\"\",x\n", ',', {{"", "x"}}},
        FieldCase{"LineEndInQuotes", "\"a\nb\",c\nd,e\n", ',', {{"a\nb", "c"}, {"d", "e"}}},
        FieldCase{"CrLfInQuotes", "\"a\r\nb\",c\r\n", ',', {{"a\r\nb", "c"}}},
        FieldCase{"QuotedLastWithCrLf", "x,\"a\"\r\ny\r\n", ',', {{"x", "a"}, {"y"}}},
        FieldCase{"SeparatorInQuotesOfOther", "\"a;b\";c\n", ';', {{"a;b", "c"}}},
        FieldCase{"QuoteInsideUnquoted", "ab\"c,d\n", ',', {{"ab\"c", "d"}}},
        FieldCase{"TextAfterClosingQuote", "\"ab\"cd,e\n", ',', {{"abcd", "e"}}},
        FieldCase{"SeveralCopiedFields", "\"a\"\"\",\"b\"\"\",\"c\"\n", ',', {{"a\"", "b\"", "c"}}},
        FieldCase{"BlanksKept", " a , \"b\" \n", ',', {{" a ", " \"b\" "}}}),
    [](const auto& test) { return std::string{test.param.name}; });

TEST(CsvRecords, CountsTheLinesOfRecordsThatHoldLineEnds) {
    const Read read = readAll("h\r\n\"one\ntwo\nthree\",x\r\nnext\n\nlast", ',');
    EXPECT_EQ(read.lines, (std::vector<std::int64_t>{1, 2, 5, 6, 7}));
}

TEST(CsvRecords, AQuoteNeverClosedTakesTheRestAndSaysSo) {
    const Read read = readAll("a,b\n\"open,x\ny,z\n", ',');
    ASSERT_EQ(read.records.size(), 2U);
    EXPECT_EQ(read.records[1], (std::vector<std::string>{"open,x\ny,z\n"}));
    EXPECT_TRUE(read.unterminated);
    EXPECT_FALSE(readAll("a,\"b\"\n", ',').unterminated);
}

// A record of many copied fields, short and long: each stays as it was read while the fields
// after it are copied.
TEST(CsvRecords, CopiedFieldsStayAsReadWhileMoreAreCopied) {
    std::string text;
    Records expected(1);
    for (int i = 0; i < 60; ++i) {
        const std::string field = i % 2 == 0 ? std::to_string(i) + "\""
                                             : "the " + std::to_string(i) + "th \"field\", long";
        std::string quoted;
        for (const char c : field) {
            quoted += c == '"' ? std::string{"\"\""} : std::string{c};
        }
        text += (i == 0 ? "\"" : ",\"") + quoted + "\"";
        expected[0].push_back(field);
    }
    EXPECT_EQ(readAll(text + "\n", ',').records, expected);
}

TEST(CsvRecords, NoTextNoRecord) {
    EXPECT_TRUE(readAll("", ',').records.empty());
}

// Records written from random fields, quoted where they must be, come back as they were,
// and an unquoted record splits as LineReader's lines do.
TEST(CsvRecords, RandomRecordsComeBackAsWritten) {
    std::mt19937 random{2024};
    const std::string alphabet = "ab,;\t\"\r\n 1";
    for (int round = 0; round < 300; ++round) {
        Records written;
        std::string text;
        const int count = static_cast<int>(random() % 6) + 1;
        for (int r = 0; r < count; ++r) {
            std::vector<std::string> record;
            const int fields = static_cast<int>(random() % 4) + 1;
            for (int f = 0; f < fields; ++f) {
                std::string field;
                const int length = static_cast<int>(random() % 5);
                for (int i = 0; i < length; ++i) {
                    field += alphabet[random() % alphabet.size()];
                }
                const bool mustQuote = field.find_first_of(",\"\r\n") != std::string::npos;
                if (mustQuote || random() % 4 == 0) {
                    std::string quoted = "\"";
                    for (const char c : field) {
                        quoted += c == '"' ? std::string{"\"\""} : std::string{c};
                    }
                    text += quoted + "\"";
                } else {
                    text += field;
                }
                text += f + 1 < fields ? "," : "";
                record.push_back(field);
            }
            text += random() % 2 == 0 ? "\r\n" : "\n";
            written.push_back(record);
        }
        ASSERT_EQ(readAll(text, ',').records, written) << text;
    }
}

TEST(CsvRecords, UnquotedRecordsAreLineReaderLines) {
    const std::string text = "a,b\r\n\r\nc\rd\n e \nlast\r";
    LineReader lines{text};
    CsvRecords records{text, '\t'};
    std::string_view line;
    std::vector<std::string_view> fields;
    while (lines.readLine(line)) {
        ASSERT_TRUE(records.next(fields));
        ASSERT_EQ(fields.size(), 1U);
        EXPECT_EQ(fields[0], line);
    }
    EXPECT_FALSE(records.next(fields));
}

// Records as the rules above read them, a character at a time: the reference the fast split
// is checked against.
struct ReferenceRecord {
    std::vector<std::string> fields;
    int line = 0;
    bool unterminated = false;
    std::size_t end = 0;  // where the record ends, past its line end
};

std::vector<ReferenceRecord> referenceRecords(std::string_view text, char separator) {
    std::vector<ReferenceRecord> records;
    std::size_t i = 0;
    int line = 1;
    while (i < text.size()) {
        ReferenceRecord record{{}, line, false, 0};
        for (;;) {
            std::string field;
            if (text[i] == '"') {
                for (++i;; ++i) {
                    if (i == text.size()) {
                        record.unterminated = true;
                        break;
                    }
                    if (text[i] == '"' && (i + 1 == text.size() || text[i + 1] != '"')) {
                        ++i;
                        break;
                    }
                    i += text[i] == '"' ? 1 : 0;  // a doubled quote is one
                    line += text[i] == '\n' ? 1 : 0;
                    field += text[i];
                }
            }
            std::string after;
            while (i < text.size() && text[i] != separator && text[i] != '\n') {
                after += text[i++];
            }
            const bool recordEnds = i == text.size() || text[i] == '\n';
            if (recordEnds && !after.empty() && after.back() == '\r') {
                after.pop_back();
            }
            record.fields.push_back(field + after);
            if (!recordEnds) {
                ++i;
                continue;
            }
            if (i < text.size()) {
                ++i;
                ++line;
            }
            break;
        }
        record.end = i;
        records.push_back(record);
        if (record.unterminated) {
            break;
        }
    }
    return records;
}

// Random text of the characters that matter, split whole and with every limit: the fields, lines,
// record texts and flags the reference gives.
void splitsAsTheReference(unsigned seed, int rounds, std::size_t longest) {
    std::mt19937 random{seed};
    const std::string alphabet = "ab,;\"\"\r\n\n 1";
    for (int round = 0; round < rounds; ++round) {
        std::string text;
        const auto length = static_cast<std::size_t>(random() % longest);
        for (std::size_t i = 0; i < length; ++i) {
            text += alphabet[random() % alphabet.size()];
        }
        const char separator = round % 2 == 0 ? ',' : ';';
        const std::vector<ReferenceRecord> expected = referenceRecords(text, separator);
        for (const std::size_t limit : {SIZE_MAX, std::size_t{1}, std::size_t{2}, std::size_t{3}}) {
            CsvRecords records{text, separator};
            std::vector<std::string_view> fields;
            std::string again;
            for (const ReferenceRecord& record : expected) {
                ASSERT_TRUE(records.next(fields, limit)) << text;
                const std::size_t kept = std::min(limit, record.fields.size());
                ASSERT_EQ(std::vector<std::string>(fields.begin(), fields.end()),
                          std::vector<std::string>(
                              record.fields.begin(),
                              record.fields.begin() + static_cast<std::ptrdiff_t>(kept)))
                    << "limit " << limit << " in:\n"
                    << text;
                ASSERT_EQ(records.fieldsLeftOut(), record.fields.size() > limit) << text;
                ASSERT_EQ(records.recordLine(), record.line) << text;
                ASSERT_EQ(records.unterminatedQuote(), record.unterminated) << text;
                ASSERT_EQ(records.record().data(), records.recordStart());
                again += records.record();
            }
            ASSERT_FALSE(records.next(fields, limit)) << text;
            EXPECT_EQ(again, text);
            EXPECT_EQ(records.nextLine(),
                      1 + static_cast<int>(std::count(text.begin(), text.end(), '\n')));
        }
    }
}

TEST(CsvRecords, RandomTextSplitsAsTheReferenceWithAndWithoutALimit) {
    splitsAsTheReference(77, 4000, 48);
}

// Texts of several 64-byte blocks, so that fields, quotes and line ends lie across the blocks
// the splitter classifies.
TEST(CsvRecords, LongerRandomTextSplitsAsTheReference) {
    splitsAsTheReference(78, 1500, 400);
}

// A chunk of a table may begin inside a quoted entry: the record it is in ends where the
// record that a quote before the chunk opens ends, and nowhere while an entry is still open.
TEST(CsvRecords, TheRecordAChunkBeginsInsideAQuoteOfEndsAsTheReferenceHasIt) {
    std::mt19937 random{79};
    const std::string alphabet = "ab,;\"\"\r\n\n 1";
    for (int round = 0; round < 4000; ++round) {
        std::string text;
        const auto length = static_cast<std::size_t>(random() % 200);
        for (std::size_t i = 0; i < length; ++i) {
            text += alphabet[random() % alphabet.size()];
        }
        const char separator = round % 2 == 0 ? ',' : ';';
        const ReferenceRecord open = referenceRecords("\"" + text, separator).front();
        const std::optional<std::size_t> expected =
            open.unterminated ? std::nullopt : std::optional{open.end - 1};
        EXPECT_EQ(endOfOpenRecord(text, separator), expected) << text;
    }
}

// Passing over the fields after a limit looks no further than the record's line end: the
// splitter classifies each 64 bytes about once, however many records there are, whether the
// text holds no quote, one quote far below, or quotes in the fields passed over. Looking on to
// the next quote took a pass to the end of the text for every record: a 16 MB export without
// quotes took six seconds.
TEST(CsvRecords, FieldsPassedOverAreReadOnlyToTheirLineEnd) {
    std::string rows;
    for (int i = 0; i < 20000; ++i) {
        rows += "Beach " + std::to_string(i % 50) + ",2023-06-01," + std::to_string(i) + ",A,S\n";
    }
    const std::string withQuotesLeftOver = [] {
        std::string text;
        for (int i = 0; i < 20000; ++i) {
            text += "Beach,2023-06-01,5,\"a note\",S\n";
        }
        return text;
    }();
    for (const std::string& text :
         {rows, rows + "\"North\",2023-06-02,7,A,S\n", withQuotesLeftOver}) {
        CsvRecords records{text, ','};
        std::vector<std::string_view> fields;
        std::size_t count = 0;
        while (records.next(fields, 3)) {
            ++count;
            ASSERT_EQ(fields.size(), 3U);
            ASSERT_TRUE(records.fieldsLeftOut());
        }
        EXPECT_EQ(count, static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')));
        EXPECT_LE(records.blocksClassified(), 2 * (text.size() / 64 + 1) + count)
            << text.size() << " bytes";
    }
}

struct SeparatorCase {
    const char* name;
    std::string text;
    std::array<char, 3> expected;
};

class Separators : public ::testing::TestWithParam<SeparatorCase> {};

TEST_P(Separators, MostFrequentOutsideQuotesOnTheFirstLine) {
    EXPECT_EQ(separatorCandidates(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Separators,
    ::testing::Values(
        SeparatorCase{"Comma", "Date,Site,Count\n", {',', ';', '\t'}},
        SeparatorCase{"Semicolon", "Date;Site;Count (E. coli, MPN)\n", {';', ',', '\t'}},
        SeparatorCase{"Tab", "Date\tSite\tCount\n", {'\t', ',', ';'}},
        SeparatorCase{"TiesInOrder", "Date;Count,x\tY\n", {',', ';', '\t'}},
        SeparatorCase{"NoneAtAll", "Date\n", {',', ';', '\t'}},
        SeparatorCase{"QuotedOnesDoNotCount", "\"a,b,c\";d,e;f\n", {';', ',', '\t'}},
        SeparatorCase{"LaterLinesDoNotCount", "Date;Count\n1,2,3,4,5\n", {';', ',', '\t'}},
        // The count ends at the first line end, quoted or not, so that it never depends on
        // how much of the file has been read.
        SeparatorCase{"EvenAQuotedLineEndEndsTheCount", "\"a\n,,,\";b\n", {',', ';', '\t'}},
        SeparatorCase{
            "AQuotedSeparatorOnTheLineDoesNotCount", "\"a;b\";c,d,e\n", {',', ';', '\t'}}),
    [](const auto& test) { return std::string{test.param.name}; });

}  // namespace
}  // namespace kelpwise
