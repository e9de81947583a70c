#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/line_writer.h"
#include "common/text_fields.h"
#include "common/text_file.h"
#include "temp_folder.h"

namespace kelpwise {
namespace {

std::vector<std::string> linesOf(std::string_view text) {
    LineReader reader{text};
    std::vector<std::string> lines;
    std::string_view line;
    while (reader.readLine(line)) {
        lines.emplace_back(line);
    }
    return lines;
}

TEST(LineReader, TakesLfAndCrLfAndAnUnterminatedLastLine) {
    using Lines = std::vector<std::string>;
    EXPECT_EQ(linesOf("a\r\nb\nc"), (Lines{"a", "b", "c"}));
    EXPECT_EQ(linesOf("a\r\n\r\n"), (Lines{"a", ""}));
    EXPECT_EQ(linesOf(""), Lines{});
    EXPECT_EQ(linesOf("\n"), Lines{""});
    EXPECT_EQ(linesOf("x\ry\r\n"), Lines{"x\ry"});  // only the CR before the LF goes
    const std::string longLine(5000, 'q');
    EXPECT_EQ(linesOf(longLine + "\r\nnext"), (Lines{longLine, "next"}));
}

TEST(LineReader, SaysWhenAReadRanIntoTheEnd) {
    LineReader terminated{"a\n"};
    std::string_view line;
    ASSERT_TRUE(terminated.readLine(line));
    EXPECT_FALSE(terminated.endReached());
    EXPECT_FALSE(terminated.readLine(line));
    EXPECT_TRUE(terminated.endReached());

    LineReader unterminated{"a"};
    ASSERT_TRUE(unterminated.readLine(line));
    EXPECT_TRUE(unterminated.endReached());
}

// The runs of whole lines a reader hands out, and the lines read from them one by one.
struct Runs {
    std::vector<std::string> texts;
    std::vector<std::string> lines;
};

Runs runsOf(LineReader& reader, std::size_t atMost) {
    Runs runs;
    std::string_view text;
    while (reader.readWholeLines(text, atMost)) {
        runs.texts.emplace_back(text);
        LineReader lines{text};
        std::string_view line;
        while (lines.readLine(line)) {
            runs.lines.emplace_back(line);
        }
    }
    return runs;
}

TEST(LineReader, HandsOutRunsOfWholeLinesThatSplitAsTheTextDoes) {
    const std::string text = "a\r\nbb\n\nccc\r\r\nx\ry\r\n" + std::string(40, 'L') + "\nlast\r";
    for (const std::size_t atMost : {1U, 3U, 8U, 20U, 1000U}) {
        LineReader reader{text};
        const Runs runs = runsOf(reader, atMost);
        std::string joined;
        for (std::size_t i = 0; i < runs.texts.size(); ++i) {
            const std::string& run = runs.texts[i];
            joined += run;
            const bool last = i + 1 == runs.texts.size();
            EXPECT_TRUE(last || run.back() == '\n') << atMost << ": '" << run << "'";
            // Longer than asked only when it is a single line.
            const bool oneLine = run.find('\n') >= run.size() - 1;
            EXPECT_TRUE(run.size() <= atMost || oneLine) << run;
        }
        EXPECT_EQ(joined, text) << atMost;
        EXPECT_EQ(runs.lines, linesOf(text)) << atMost;
        EXPECT_TRUE(reader.endReached());
    }
}

TEST(FormatGeneral, SixSignificantDigitsWithoutTrailingZeros) {
    const std::pair<double, const char*> cases[] = {
        {0.0, "0"},           {145.5, "145.5"},   {1150.25, "1150.25"}, {12345.67, "12345.7"},
        {999999.0, "999999"}, {1e6, "1e+06"},     {0.0001, "0.0001"},   {0.00001, "1e-05"},
        {-2.5, "-2.5"},       {8500.5, "8500.5"}, {130.0, "130"}};
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(formatGeneral(value), text);
    }
}

TEST(TextFields, AgreementCountsTheEndOfTextAsACharacter) {
    EXPECT_TRUE(agreesOver("Hilly,", "Hilly", 5));
    EXPECT_TRUE(agreesOver("Pigs", "Pigs", 5));
    EXPECT_FALSE(agreesOver("Pigsty", "Pigs", 5));
    EXPECT_FALSE(agreesOver("Hil", "Hilly", 5));
    EXPECT_TRUE(agreesOver("There is a river", "There is a river or stream", 16));
    EXPECT_FALSE(agreesOver("", "*", 1));
    EXPECT_TRUE(agreesOver("", "", 5));
}

TEST(TextFields, LeadingIntegersReadLikeTheFileFormatAlwaysHas) {
    EXPECT_EQ(leadingInteger("  42abc"), 42);
    EXPECT_EQ(leadingInteger("-7"), -7);
    EXPECT_EQ(leadingInteger("+3"), 3);
    EXPECT_EQ(leadingInteger("none"), std::nullopt);
    EXPECT_EQ(leadingInteger(""), std::nullopt);
    EXPECT_EQ(leadingInteger("99999999999999999999"), INT_MAX);
    EXPECT_EQ(leadingInteger("-99999999999999999999"), INT_MIN);
    EXPECT_EQ(leadingIntegerOrZero("x"), 0);
    EXPECT_DOUBLE_EQ(leadingNumber(" 1.25,"), 1.25);
    EXPECT_DOUBLE_EQ(leadingNumber("abc"), 0.0);
    const std::vector<std::string_view> fields = splitFields("a,,b,");
    EXPECT_EQ(fields, (std::vector<std::string_view>{"a", "", "b", ""}));
}

using FileLineReader = testing::TempFolderTest;

std::vector<std::string> fileLinesOf(const std::string& name) {
    std::optional<LineReader> reader = LineReader::open(name);
    std::vector<std::string> lines;
    std::string_view line;
    while (reader && reader->readLine(line)) {
        lines.emplace_back(line);
        // Every line leaves room to read whole words past its end.
        EXPECT_GE(reader->readableFrom(line), line.size() + LineReader::kPadding);
    }
    return lines;
}

TEST_F(FileLineReader, ReadsAFileBlockByBlockAsTheTextReaderWould) {
    // Lines of many lengths, one far longer than a block, CR LF pairs falling on every
    // block boundary somewhere, and no line end at the very end.
    std::string text;
    for (int i = 0; i < 40000; ++i) {
        text += std::string(static_cast<std::size_t>(i % 37), static_cast<char>('a' + i % 26));
        text += i % 3 == 0 ? "\n" : "\r\n";
        if (i == 20000) {
            text += std::string(700000, 'L') + "\r\n";
        }
    }
    text += "last";
    writeFile("big.txt", text);
    EXPECT_EQ(fileLinesOf("big.txt"), linesOf(text));

    writeFile("empty.txt", "");
    EXPECT_EQ(fileLinesOf("empty.txt"), std::vector<std::string>{});
    writeFile("cr.txt", "a\r");
    EXPECT_EQ(fileLinesOf("cr.txt"), std::vector<std::string>{"a"});
}

TEST_F(FileLineReader, HandsOutAFileInRunsOfWholeLinesAcrossItsBlocks) {
    std::string text;
    for (int i = 0; i < 60000; ++i) {
        text += std::to_string(i) + (i % 2 == 0 ? ",\r\n" : "\n");
        if (i == 30000) {
            text += std::string(600000, 'L') + "\r\n";  // longer than a block
        }
    }
    text += "no end";
    writeFile("runs.txt", text);
    for (const std::size_t atMost : {std::size_t{100}, std::size_t{1} << 20}) {
        std::optional<LineReader> reader = LineReader::open("runs.txt");
        ASSERT_TRUE(reader);
        const Runs runs = runsOf(*reader, atMost);
        std::string joined;
        for (const std::string& run : runs.texts) {
            joined += run;
        }
        EXPECT_EQ(joined, text) << atMost;
        EXPECT_EQ(runs.lines, linesOf(text)) << atMost;
    }
}

TEST_F(FileLineReader, AFolderOrAMissingFileDoesNotOpen) {
    EXPECT_FALSE(LineReader::open("."));
    EXPECT_FALSE(LineReader::open("missing.txt"));
    EXPECT_FALSE(std::filesystem::exists("missing.txt"));
}

}  // namespace
}  // namespace kelpwise
