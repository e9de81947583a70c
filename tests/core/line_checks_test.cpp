#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "common/text_file.h"
#include "mac/line_checks.h"
#include "mac/line_field_scan.h"
#include "mac/mac_environment.h"

namespace kelpwise {
namespace {

// The C library's own scanf is the reference for the data-line pattern.
DataLineFields scanfReference(const std::string& line, std::string& countField) {
    DataLineFields f;
    char count[256] = {};
    const int read = std::sscanf(line.c_str(), "%d,%d,%d,%255[^ ,],%c,%c", &f.year, &f.month,
                                 &f.day, count, &f.method, &f.depth);
    f.fieldsRead = read < 0 ? 0 : read;
    countField = count;
    return f;
}

bool hasLongNumber(const std::string& line) {
    int run = 0;
    for (const char c : line) {
        run = c >= '0' && c <= '9' ? run + 1 : 0;
        if (run > 9) {
            return true;
        }
    }
    return false;
}

std::string randomLine(std::mt19937& random) {
    static const std::string kPieces[] = {"2003", "1",  "15", "0",  "12345678", "123456789",
                                          ",",    ",",  ",",  " ",  "-",        "+",
                                          "A",    "S",  "<",  ">1", "\t",       "x",
                                          "7",    "99", "d",  "",   "00012",    "1,2,3,4,A,S"};
    std::uniform_int_distribution<std::size_t> piece{0, std::size(kPieces) - 1};
    std::uniform_int_distribution<int> length{0, 14};
    std::string line;
    for (int i = length(random); i > 0; --i) {
        line += kPieces[piece(random)];
    }
    return line;
}

TEST(DataLine, ScansExactlyAsTheScanfPatternDoes) {
    std::mt19937 random{2024};
    for (int i = 0; i < 200000; ++i) {
        const std::string line = randomLine(random);
        if (hasLongNumber(line)) {
            continue;  // scanf's own overflow behaviour is no reference
        }
        std::string count;
        const DataLineFields expected = scanfReference(line, count);
        // Once alone, once followed by the next line's text in a padded buffer.
        const std::string padded = line + "\r\n7,7,7,7,A,S  ,,,,1,2,3" + std::string(32, '9');
        const DataLineFields alone = scanDataLine(line);
        const DataLineFields actual =
            scanDataLine(std::string_view{padded}.substr(0, line.size()), padded.size());
        ASSERT_EQ(alone.fieldsRead, expected.fieldsRead) << "'" << line << "'";
        ASSERT_EQ(alone.count, actual.count) << "'" << line << "'";
        ASSERT_EQ(actual.fieldsRead, expected.fieldsRead) << "'" << line << "'";
        const int n = expected.fieldsRead;
        ASSERT_EQ(n >= 1 ? actual.year : 0, n >= 1 ? expected.year : 0) << line;
        ASSERT_EQ(n >= 2 ? actual.month : 0, n >= 2 ? expected.month : 0) << line;
        ASSERT_EQ(n >= 3 ? actual.day : 0, n >= 3 ? expected.day : 0) << line;
        ASSERT_EQ(n >= 4 ? std::string{actual.count} : "", n >= 4 ? count : "") << line;
        ASSERT_EQ(n >= 5 ? actual.method : 0, n >= 5 ? expected.method : 0) << line;
        ASSERT_EQ(n >= 6 ? actual.depth : 0, n >= 6 ? expected.depth : 0) << line;
    }
}

TEST(DataLine, TypicalLinesAndTheirEdges) {
    const DataLineFields f = scanDataLine("2003,1,15,<23,b,d trailing");
    EXPECT_EQ(f.fieldsRead, 6);
    EXPECT_EQ(f.year, 2003);
    EXPECT_EQ(f.day, 15);
    EXPECT_EQ(f.count, "<23");
    EXPECT_EQ(f.method, 'b');
    EXPECT_EQ(f.depth, 'd');
    EXPECT_EQ(scanDataLine("99999999999,1,1,1,A,S").year, 2147483647);  // saturates
    EXPECT_EQ(scanDataLine("-99999999999,1,1").year, -2147483647 - 1);
    EXPECT_EQ(scanDataLine("12345678,1").year, 12345678);  // eight digits: the word is full
    EXPECT_EQ(scanDataLine("").fieldsRead, 0);
    EXPECT_EQ(scanDataLine("  2003 ,1").fieldsRead, 1);
    EXPECT_TRUE(beginsWithValidDate(" 2004,+2,29,whatever"));
    EXPECT_FALSE(beginsWithValidDate("2003,2,29,5,A,S"));
    EXPECT_FALSE(beginsWithValidDate("year,month,day,count,method,depth"));
}

TEST(DataLine, ACountIsReadByItsValueTruncated) {
    // The count field and its value; nothing: the count error.
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"12", 12},
        {"12.5", 12},
        {"7abc", 7},
        {"<10", 10},
        {">241", 241},
        {"<", {}},  // a lone sign is no count
        {">", {}},
        {"<abc", {}},
        {"00031", 31},
        {"2147483647", 2147483647},
        {"2147483648", {}},
        {"abc", {}},
        {".5e3", {}},
        {"e3", {}},
        {"1.2e3", 1200},
        {"1.2E3", 1200},
        {"1e3", 1000},
        {"12e+2", 1200},
        {"1.25e1", 12},
        {"12.5e1", 125},
        {"1.e3", 1000},
        {"5e-1", 0},
        {"1234e-2", 12},
        {"<1e3", 1000},
        {">2.5e2", 250},
        {"3e2abc", 300},
        {"1.2e", 1},
        {"1.2e+", 1},
        {"1.2ex", 1},
        {"1.2e-x", 1},
        {"0e99999999", 0},
        {"1e-99999999", 0},
        {"2e9", 2000000000},
        {"1e10", {}},
        {"9e99999999", {}},
        {"2.1474836e9", 2147483600},
        {"2.1474837e9", {}},
        {"3e9", {}},
        {"21474836e2", 2147483600},
        {"21474837e2", {}},
        {"21474836e1", 214748360},
    };
    for (const auto& [count, value] : cases) {
        const std::string line = std::string{"2003,1,15,"} + count + ",A,S";
        MacSample sample;
        int latestSeason = 0;
        const std::optional<DataLineFault> fault =
            checkDataLine(scanDataLine(line), sample, latestSeason);
        if (value) {
            EXPECT_EQ(fault, std::nullopt) << count;
            EXPECT_EQ(sample.count, *value) << count;
            EXPECT_EQ(sample.countText, count);
        } else {
            EXPECT_EQ(fault, DataLineFault::Count) << count;
        }
    }
}

}  // namespace
}  // namespace kelpwise

namespace kelpwise {
namespace {

#if defined(__SSE2__)
TEST(DataLine, BothByteClassifiersAgree) {
    std::mt19937 random{99};
    std::uniform_int_distribution<int> byte{0, 255};
    const std::string typical = ",  0123456789/:+-";
    for (int i = 0; i < 100000; ++i) {
        char bytes[16];
        for (char& b : bytes) {
            b = i % 2 == 0 ? static_cast<char>(byte(random))
                           : typical[static_cast<std::size_t>(byte(random)) % typical.size()];
        }
        ASSERT_EQ(detail::classifyBytes16(bytes), detail::classifyBytes16Portably(bytes));
    }
}
#endif

// A data line quoted in a message shows its controls as escapes: a terminal or message box
// shows the line, never what its bytes would make it do.
TEST(DataLine, AQuotedLineShowsItsControlsAsEscapes) {
    const MacEnvironment& freshwater = macEnvironment(Environment::Freshwater);
    const DataLineError method =
        describeFault(DataLineFault::Method, "2003,1,14,5,\x1b[2J,S\r", 7, freshwater);
    EXPECT_NE(method.text.find("Dataline: 2003,1,14,5,\\x1b[2J,S\\x0d\n"), std::string::npos)
        << method.text;
    const DataLineError count =
        describeFault(DataLineFault::Count, "2003,1,14,5\x07\x7f,A,S", 7, freshwater);
    EXPECT_NE(count.text.find("'5\\x07\\x7f'"), std::string::npos) << count.text;
}

}  // namespace
}  // namespace kelpwise

namespace kelpwise {
namespace {

// The pieces a generated data line is built from, field by field: the usual values, then
// every kind of fault the checks know, and what a scan could trip on (blanks, signs, quotes,
// decimals, huge numbers, 8-bit bytes, commas inside a field, nothing at all).
const std::vector<std::string> kYears = {
    "2016",     "1900",      "2100",        "1899",  "2101",    "0",     "16",
    "12345678", "123456789", "99999999999", "-2016", "+2016",   " 2016", "\t2016",
    "2016 ",    "\"2016\"",  "20a6",        "",      "0002016", "\xe9",  "2016.5"};
const std::vector<std::string> kMonths = {"5",  "12", "1",  "11", "0", "13",        "05",      "-1",
                                          "+3", " 7", "7 ", "",   "x", "123456789", "00000012"};
const std::vector<std::string> kDays = {"12", "1",  "28", "29", "30", "31",  "0",
                                        "32", " 9", "9 ", "",   "-5", "007", "99999999999"};
const std::vector<std::string> kCounts = {
    "345",       "0",          "1",          "2980",        "<10",
    ">2419.6",   "12.5",       "1e3",        "1.2e3",       "7abc",
    "<",         ">",          "",           " 5",          "5 ",
    "abc",       "-1",         "+4",         ".5",          "12345678",
    "123456789", "2147483647", "2147483648", "99999999999", "99999999999999",
    "\"12\"",    "\xe9",       "1\x80",      "\t3",         "3\t",
    "<1e3",      "00031"};
const std::vector<std::string> kMethods = {"A", "a", "B",    "b",  "C",     "",
                                           ",", " ", "\xff", "AB", "\"A\"", "0"};
const std::vector<std::string> kDepths = {"S", "s",       "D",      "d",   "X",     "",     " ",
                                          ",", "S extra", "S,more", "D\r", "\"S\"", "\x80", "Sd"};
// What may follow the six fields, and what follows the line in the reader's buffer.
const std::vector<std::string> kTails = {"",
                                         "",
                                         "",
                                         ",",
                                         ",,,,",
                                         " x",
                                         std::string(40, 'z'),
                                         std::string(1000, ','),
                                         ",1,2,3,4,5,6,7,8,9"};
const std::vector<std::string> kFollowing = {"\r\n2016,5,12,345,A,S\r\n", "\n,,,,,,,,,,,,",
                                             std::string(40, '9'), std::string(40, ' ')};

template <typename Random>
const std::string& pick(const std::vector<std::string>& pieces, Random& random) {
    return pieces[std::uniform_int_distribution<std::size_t>{0, pieces.size() - 1}(random)];
}

// A line of up to six generated fields, most of them of the usual shape: so that every way a
// line can leave the usual shape is met next to lines that keep it.
std::string generatedLine(std::mt19937& random) {
    const std::vector<std::string>* fields[] = {&kYears,  &kMonths,  &kDays,
                                                &kCounts, &kMethods, &kDepths};
    const std::string usual[] = {"2016", "5", "12", "345", "A", "S"};
    std::uniform_int_distribution<int> percent{0, 99};
    const int kept = percent(random) < 80 ? 6 : percent(random) % 7;
    std::string line;
    for (int i = 0; i < kept; ++i) {
        if (i > 0) {
            line += ',';
        }
        line += percent(random) < 70 ? usual[i] : pick(*fields[i], random);
    }
    return line + (percent(random) < 70 ? "" : pick(kTails, random));
}

void expectSameFields(const DataLineFields& fast, const DataLineFields& rule,
                      const std::string& line) {
    ASSERT_EQ(fast.fieldsRead, rule.fieldsRead) << line;
    const int n = rule.fieldsRead;
    ASSERT_EQ(n >= 1 ? fast.year : 0, n >= 1 ? rule.year : 0) << line;
    ASSERT_EQ(n >= 2 ? fast.month : 0, n >= 2 ? rule.month : 0) << line;
    ASSERT_EQ(n >= 3 ? fast.day : 0, n >= 3 ? rule.day : 0) << line;
    ASSERT_EQ(n >= 4 ? fast.count : "", n >= 4 ? rule.count : "") << line;
    ASSERT_EQ(n >= 5 ? fast.method : 0, n >= 5 ? rule.method : 0) << line;
    ASSERT_EQ(n >= 6 ? fast.depth : 0, n >= 6 ? rule.depth : 0) << line;
    if (fast.countNumber >= 0) {  // a value the scan found must be the count rule's
        ASSERT_EQ(std::optional<int>{fast.countNumber}, countValue(rule.count, CountTail::Ignored))
            << line;
    }
}

void expectSameOutcome(const DataLineFields& fast, const DataLineFields& rule,
                       const std::string& line) {
    MacSample fastSample;
    MacSample ruleSample;
    int fastSeason = 2000;
    int ruleSeason = 2000;
    const std::optional<DataLineFault> fastFault = checkDataLine(fast, fastSample, fastSeason);
    const std::optional<DataLineFault> ruleFault = checkDataLine(rule, ruleSample, ruleSeason);
    ASSERT_EQ(fastFault, ruleFault) << line;
    ASSERT_EQ(fastSeason, ruleSeason) << line;
    ASSERT_EQ(fastSample.count, ruleSample.count) << line;
    ASSERT_EQ(fastSample.countText, ruleSample.countText) << line;
    ASSERT_EQ(fastSample.year, ruleSample.year) << line;
    ASSERT_EQ(fastSample.month, ruleSample.month) << line;
    ASSERT_EQ(fastSample.day, ruleSample.day) << line;
    ASSERT_EQ(fastSample.lessThan, ruleSample.lessThan) << line;
    ASSERT_EQ(fastSample.greaterThan, ruleSample.greaterThan) << line;
    ASSERT_EQ(fastSample.method, ruleSample.method) << line;
    ASSERT_EQ(fastSample.depth, ruleSample.depth) << line;
    if (ruleFault) {
        for (const Environment environment : {Environment::Freshwater, Environment::Marine}) {
            const DataLineError expected =
                describeFault(*ruleFault, line, 41, macEnvironment(environment));
            const DataLineError actual =
                describeFault(*fastFault, line, 41, macEnvironment(environment));
            ASSERT_EQ(actual.text, expected.text) << line;
            ASSERT_EQ(actual.caption, expected.caption) << line;
        }
    }
}

// The word scan may only find sooner what the character rule finds: for every generated
// line, in a buffer as the reader leaves it (the line, then the next line's text, with just
// the padding the reader promises), the fields, the check's fault, the sample, the season and
// the message are the rule's.
TEST(DataLine, TheWordScanGivesTheRulesFieldsSamplesAndMessages) {
    std::mt19937 random{26};
    int taken = 0;  // lines the word scan read itself: its value of the count tells
    constexpr int kLines = 300000;
    for (int i = 0; i < kLines; ++i) {
        const std::string line = generatedLine(random);
        const std::string& following = pick(kFollowing, random);
        std::vector<char> buffer(line.size() + LineReader::kPadding);
        for (std::size_t at = 0; at < buffer.size(); ++at) {
            buffer[at] =
                at < line.size() ? line[at] : following[(at - line.size()) % following.size()];
        }
        const DataLineFields fast =
            scanDataLine(std::string_view{buffer.data(), line.size()}, buffer.size());
        const DataLineFields rule = detail::scanDataLineByCharacter(line);
        expectSameFields(fast, rule, line);
        expectSameOutcome(fast, rule, line);
        if (HasFatalFailure()) {
            return;
        }
        taken += fast.countNumber >= 0 ? 1 : 0;
    }
    EXPECT_GT(taken, kLines / 4);  // the word scan was met, not only the rule
}

// Lines at the edges of the word scan's window: fields that end on or straddle its last byte,
// numbers of eight digits and of nine, a count just long enough to need the count rule.
TEST(DataLine, LinesAtTheEdgesOfTheWordScanAreTheRules) {
    const std::string cases[] = {
        "12345678,12345678,12345678,1,A,S",
        "2016,5,12,123456789012345678,A,S",
        "2016,5,12,12345678,A,S",
        "2016,5,12,123456789,A,S",
        "1,1,1,1,A,S",
        "2016,05,12,0000000000000000000345,A,S",
        "2016,5,12,1234567890123,A,S",
        "2016,5,12,1234567890123,A,",
        "2016,5,12,12345678901,A,SX",
        "2016,5,12,12345678901,,S",
        "2016,5,12,345,A,",
        "2016,5,12,345,A",
        "2016,5,12,345,,,S",
        "2016,5,12,345,A,,",
        "2016,5,12,,A,S",
        "2016,5,,345,A,S",
        ",2016,5,12,345,A,S",
        "2016,5,12,34 5,A,S",
        "2016,5,12,345 ,A,S",
        "123456789,5,12,345,A,S",
        "2016,123456789,12,345,A,S",
        "2016,5,123456789,345,A,S",
        "2016,2,29,345,A,S",
        "2016,2,30,345,A,S",
        "2016,11,12,345,a,d",
        "2101,11,12,345,A,S",
    };
    for (const std::string& line : cases) {
        for (const std::size_t spare : {LineReader::kPadding, std::size_t{64}}) {
            std::string buffer = line + std::string(spare, ',');
            const DataLineFields fast =
                scanDataLine(std::string_view{buffer}.substr(0, line.size()), buffer.size());
            const DataLineFields rule = detail::scanDataLineByCharacter(line);
            expectSameFields(fast, rule, line);
            expectSameOutcome(fast, rule, line);
        }
    }
}

}  // namespace
}  // namespace kelpwise

namespace kelpwise {
namespace {

// What the common-line scan must give for the text at `buffer` (`inText` bytes of text, then
// the padding the reader promises): where it says it took a line, the line as LineReader cuts
// it (up to its '\n' within the text, without it and one '\r' before it), the rule's fields,
// sample, season and message. Returns whether it took the line.
bool expectCommonLineIsTheRules(const std::vector<char>& buffer, std::size_t inText) {
    DataLineFields fast;
    const detail::words::CommonLine common =
        detail::words::scanCommonLine(buffer.data(), inText, fast);
    if (common.taken == 0) {
        return false;
    }
    const std::string text{buffer.data(), inText};
    const std::size_t lineEnd = text.find('\n');
    EXPECT_NE(lineEnd, std::string::npos) << text;
    if (lineEnd == std::string::npos) {
        return true;
    }
    std::string line = text.substr(0, lineEnd);
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    EXPECT_EQ(common.taken, lineEnd + 1) << text;
    EXPECT_EQ(std::string(buffer.data(), common.length), line) << text;
    EXPECT_GE(fast.countNumber, 0) << text;  // the common shape's count is plain digits
    const DataLineFields rule = detail::scanDataLineByCharacter(line);
    expectSameFields(fast, rule, line);
    expectSameOutcome(fast, rule, line);
    return true;
}

std::vector<char> paddedText(const std::string& text, const std::string& following) {
    std::vector<char> buffer(text.size() + LineReader::kPadding);
    for (std::size_t at = 0; at < buffer.size(); ++at) {
        buffer[at] = at < text.size() ? text[at] : following[(at - text.size()) % following.size()];
    }
    return buffer;
}

// Generated lines with every kind of line end, followed by the next line's text, the text
// ending after the line, within it or at its end: whatever the common-line scan takes is what
// cutting the line and reading it by the rule gives.
TEST(DataLine, TheCommonLineScanCutsAndReadsAsTheRuleDoes) {
    const std::vector<std::string> kLineEnds = {"\n", "\n", "\r\n", "\r\n", "\r\r\n", "\r", ""};
    std::mt19937 random{45};
    std::uniform_int_distribution<int> percent{0, 99};
    int taken = 0;
    constexpr int kLines = 300000;
    for (int i = 0; i < kLines; ++i) {
        const std::string line = generatedLine(random) + pick(kLineEnds, random);
        const std::string text = line + pick(kFollowing, random);
        // Mostly the whole text; else cut anywhere from within the line to just after it.
        const std::size_t inText =
            percent(random) < 70
                ? text.size()
                : std::uniform_int_distribution<std::size_t>{0, line.size() + 1}(random);
        const std::string kept = text.substr(0, inText);
        taken += expectCommonLineIsTheRules(paddedText(kept, pick(kFollowing, random)), kept.size())
                     ? 1
                     : 0;
        if (HasFailure()) {
            return;
        }
    }
    EXPECT_GT(taken, kLines / 20);  // the common path was met, not only the rule
}

// The edges of the common shape: each field one byte shorter and longer than it allows, the
// line's end on either side of the scan's 32 bytes, the text ending at every byte of the line.
TEST(DataLine, TheCommonLineScanAtItsEdgesIsTheRule) {
    const std::string years[] = {"", "201", "2016", "20160", "+2016", " 2016"};
    const std::string months[] = {"", "5", "05", "123", "a"};
    const std::string days[] = {"", "9", "28", "028", " 9"};
    const std::string counts[] = {"", "7", "12345678", "123456789", "<10", "1 2", "1.5"};
    const std::string tails[] = {"A,S", "A,", "a,d", ",S", "AB,S", "A,S,", "A,SS", "A,\r", "A, "};
    const std::string lineEnds[] = {"\n", "\r\n", "\r\r\n", "\r", ""};
    int taken = 0;
    for (const std::string& year : years) {
        for (const std::string& month : months) {
            for (const std::string& day : days) {
                for (const std::string& count : counts) {
                    for (const std::string& tail : tails) {
                        for (const std::string& lineEnd : lineEnds) {
                            const std::string line =
                                year + "," + month + "," + day + "," + count + "," + tail;
                            const std::string text = line + lineEnd + "2016,5,12,345,A,S\n";
                            for (std::size_t inText = 0; inText <= text.size(); ++inText) {
                                const std::string kept = text.substr(0, inText);
                                taken += expectCommonLineIsTheRules(paddedText(kept, "\n9,"),
                                                                    kept.size())
                                             ? 1
                                             : 0;
                                if (HasFailure()) {
                                    return;
                                }
                            }
                        }
                    }
                }
            }
        }
    }
    EXPECT_GT(taken, 0);
}

// The usual lines are all taken by the common path: it is what makes a file's reading fast.
TEST(DataLine, TheCommonLineScanTakesTheUsualLines) {
    const std::string lines[] = {"2016,5,12,345,A,S\r\n", "2003,12,1,0,b,d\n",
                                 "2100,1,28,12345678,B,s\r\n", "1900,10,31,7,a,D\n"};
    for (const std::string& line : lines) {
        EXPECT_TRUE(expectCommonLineIsTheRules(paddedText(line, "x"), line.size())) << line;
    }
}

}  // namespace
}  // namespace kelpwise
