#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <random>
#include <string>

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
