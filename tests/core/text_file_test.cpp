/*
 * Checks that a text splits into the same lines however it reaches the reader: from memory, from a
 * source that delivers odd pieces or fails, or from a real file. The line-by-line reading of a
 * text in memory is pinned by literal cases first and then serves as the model for the other ways.
 * Runs of whole lines are split again and compared with it too. Small tables for number formatting
 * and field parsing stand in between.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "common/line_writer.h"
#include "common/text_fields.h"
#include "common/text_file.h"
#include "temp_folder.h"

namespace kelpwise {
namespace {

// Each view is copied into a string, so the result outlives both the reader and the text, which
// callers may pass as a temporary.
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
    // An empty text has no line at all, while a lone line end closes one empty line.
    EXPECT_EQ(linesOf(""), Lines{});
    EXPECT_EQ(linesOf("\n"), Lines{""});
    EXPECT_EQ(linesOf("x\ry\r\n"), Lines{"x\ry"});  // only the CR before the LF goes
    const std::string longLine(5000, 'q');
    EXPECT_EQ(linesOf(longLine + "\r\nnext"), (Lines{longLine, "next"}));
}

// A line closed by its line end is handed out before the reader has met the end, so it takes one
// more read to find it. An unterminated line is known to be complete only by meeting the end, so
// endReached() is already true along with the line.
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
        // Each run is split by a reader of its own that knows nothing of the run before. A cut
        // inside a line, or between a CR and its LF, would therefore show as a wrong or an extra
        // line.
        LineReader lines{text};
        std::string_view line;
        while (lines.readLine(line)) {
            runs.lines.emplace_back(line);
        }
    }
    return runs;
}

TEST(LineReader, HandsOutRunsOfWholeLinesThatSplitAsTheTextDoes) {
    // The text is 64 bytes long, so 1000 asks for more than all of it, while the line of 40 L is
    // longer than each of the other sizes. It also holds an empty line, a doubled CR, a CR inside
    // a line and a last line without LF.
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
            // For a run without any line end find gives npos, the largest value, so the
            // unterminated last line counts as a single line too.
            EXPECT_TRUE(run.size() <= atMost || oneLine) << run;
        }
        EXPECT_EQ(joined, text) << atMost;
        EXPECT_EQ(runs.lines, linesOf(text)) << atMost;
        EXPECT_TRUE(reader.endReached());
    }
}

// What a reader gives until it stops: its lines, and why it stopped.
struct Reading {
    std::vector<std::string> lines;
    ReadStop stop = ReadStop::None;
    bool operator==(const Reading&) const = default;
};

// GoogleTest finds this function through the argument's namespace and uses it when a comparison
// fails. It prints the number of lines, not their text, which can be very long.
void PrintTo(const Reading& r, std::ostream* out) {
    *out << r.lines.size() << " lines, stop " << static_cast<int>(r.stop);
}

Reading readingOf(LineReader& reader) {
    Reading reading;
    std::string_view line;
    while (reader.readLine(line)) {
        reading.lines.emplace_back(line);
    }
    // The reason is asked for only after readLine has returned false, when the reading has
    // stopped.
    reading.stop = reader.stop();
    return reading;
}

// The same through runs of whole lines of at most `atMost` bytes.
Reading runReadingOf(LineReader& reader, std::size_t atMost) {
    Reading reading;
    reading.lines = runsOf(reader, atMost).lines;
    reading.stop = reader.stop();
    return reading;
}

// The reader takes over the source. With the defaults the line limit is the reader's own and no
// failure is set, so a test names only what it varies.
LineReader sourceReader(const std::string& text, std::size_t piece, std::size_t block,
                        std::size_t limit = LineReader::kLineLimit,
                        std::size_t failAfter = MemorySource::kNever) {
    return LineReader{std::make_unique<MemorySource>(text, piece, failAfter), limit, block};
}

// Lines longer than a block, line ends on every boundary, reads of odd sizes.
std::string awkwardText() {
    std::string text;
    for (int i = 0; i < 300; ++i) {
        // As 7 and 23 share no factor, the lengths run through all of 0 to 22 and the line ends
        // keep shifting against the blocks. The added lines of L, 107 to 357 bytes long, exceed
        // the blocks of 1, 5 and 16 bytes used below.
        text += std::string(static_cast<std::size_t>(i * 7 % 23), static_cast<char>('a' + i % 26));
        text += i % 3 == 0 ? "\r\n" : "\n";
        if (i % 50 == 7) {
            text += std::string(static_cast<std::size_t>(100 + i), 'L') + "\r\n";
        }
    }
    return text + "last\r";
}

TEST(LineReader, ReadsASourceInBlocksAsTheTextReaderWould) {
    const std::string text = awkwardText();
    const Reading whole{linesOf(text), ReadStop::End};
    for (const std::size_t piece :
         {std::size_t{1}, std::size_t{3}, std::size_t{64}, MemorySource::kNever}) {
        for (const std::size_t block :
             {std::size_t{1}, std::size_t{5}, std::size_t{16}, std::size_t{4096}}) {
            SCOPED_TRACE("pieces of " + std::to_string(piece) + ", blocks of " +
                         std::to_string(block));
            LineReader byLine = sourceReader(text, piece, block);
            EXPECT_EQ(readingOf(byLine), whole);
            for (const std::size_t atMost :
                 {std::size_t{1}, std::size_t{40}, std::size_t{1} << 20}) {
                LineReader inRuns = sourceReader(text, piece, block);
                EXPECT_EQ(runReadingOf(inRuns, atMost), whole) << atMost;
            }
        }
    }
}

// The lines a reader may hand out when its source fails after `bytes` of `text`: those whose
// line end came before the failure.
Reading readBeforeFailure(const std::string& text, std::size_t bytes) {
    // The search starts at the last byte delivered. The first line end of the text below is at
    // index 7: after 7 bytes the search from index 6 finds none and no line is due, after 8 bytes
    // it finds it and "Site,," is due.
    const std::size_t lastEnd = text.rfind('\n', bytes == 0 ? 0 : bytes - 1);
    // With no byte delivered the search would still look at index 0, so that case is ruled out
    // here.
    const bool anyEnd = bytes > 0 && lastEnd != std::string::npos;
    Reading reading{anyEnd ? linesOf(text.substr(0, lastEnd + 1)) : std::vector<std::string>{},
                    ReadStop::ReadError};
    return reading;
}

TEST(LineReader, AFailedReadIsAFailureNotTheEnd) {
    // However far the reading has come, the bytes of an unfinished line are not a last line,
    // and the failure says so: the line-by-line and the run reading alike.
    const std::string text = "Site,,\r\n2003,1,1,5,A,S\r\n2003,1,2,7,A,S\n\n2003,1,3,9,B,D";
    // The last round fails after the whole text, where the end would otherwise come. Even then the
    // unterminated last line is not handed out, since nothing shows that it is complete.
    for (std::size_t bytes = 0; bytes <= text.size(); ++bytes) {
        SCOPED_TRACE("failing after " + std::to_string(bytes) + " bytes");
        const Reading expected = readBeforeFailure(text, bytes);
        for (const std::size_t block : {std::size_t{4}, LineReader::kBlockSize}) {
            LineReader byLine = sourceReader(text, 3, block, LineReader::kLineLimit, bytes);
            EXPECT_EQ(readingOf(byLine), expected);
            EXPECT_EQ(byLine.readError(), EIO);
            EXPECT_TRUE(byLine.failed());
            EXPECT_TRUE(byLine.endReached());
            std::string_view line;
            EXPECT_FALSE(byLine.readLine(line));  // and it stays stopped
            LineReader inRuns = sourceReader(text, 3, block, LineReader::kLineLimit, bytes);
            EXPECT_EQ(runReadingOf(inRuns, 10), expected);
        }
    }
    EXPECT_EQ(systemErrorText(EIO), "Input/output error");
}

struct LimitCase {
    std::string text;
    std::size_t limit;
    Reading reading;
};

TEST(LineReader, ALineOverTheLimitStopsTheReadingAndOneAtItIsReadWhole) {
    const std::string six(6, 'x');
    const std::string seven(7, 'y');
    // The limit counts a line without its LF and the one CR before it. Six x with CR LF pass a
    // limit of 6, but with CR CR LF one CR stays in the line, which makes 7 and stops the reading.
    // Lines before the long one are still handed out, the long one and those after it are not.
    const LimitCase cases[] = {
        {"a\n" + six + "\nb", 6, {{"a", six, "b"}, ReadStop::End}},
        {"a\r\n" + six + "\r\nb\r\n", 6, {{"a", six, "b"}, ReadStop::End}},
        {six, 6, {{six}, ReadStop::End}},
        {six + "\r", 6, {{six}, ReadStop::End}},  // an unterminated last line loses its CR
        {"a\n" + seven + "\nb\n", 6, {{"a"}, ReadStop::LineTooLong}},
        {"a\n" + seven, 6, {{"a"}, ReadStop::LineTooLong}},
        {"a\n" + six + "\rz\n", 6, {{"a"}, ReadStop::LineTooLong}},  // only a CR before LF goes
        {"a\n" + six + "\r\r\n", 6, {{"a"}, ReadStop::LineTooLong}},
        {"a\n" + std::string(5000, 'z'), 6, {{"a"}, ReadStop::LineTooLong}},
        {"\n\n", 0, {{"", ""}, ReadStop::End}},
        {"\nq\n", 0, {{""}, ReadStop::LineTooLong}},
    };
    for (const LimitCase& c : cases) {
        for (const std::size_t piece : {std::size_t{1}, std::size_t{2}, MemorySource::kNever}) {
            // In blocks of one byte the reader cannot tell whether a CR after six bytes belongs to
            // a line end until it has the next byte, so refusing too early would fail here as well
            // as refusing too late.
            for (const std::size_t block : {std::size_t{1}, std::size_t{3}, std::size_t{4096}}) {
                SCOPED_TRACE(std::string{"'"}.append(c.text, 0, 20) + "', limit " +
                             std::to_string(c.limit) + ", pieces of " + std::to_string(piece) +
                             ", blocks of " + std::to_string(block));
                LineReader byLine = sourceReader(c.text, piece, block, c.limit);
                EXPECT_EQ(readingOf(byLine), c.reading);
                EXPECT_EQ(byLine.lineLimit(), c.limit);
                for (const std::size_t atMost : {std::size_t{1}, std::size_t{1} << 20}) {
                    LineReader inRuns = sourceReader(c.text, piece, block, c.limit);
                    EXPECT_EQ(runReadingOf(inRuns, atMost), c.reading) << atMost;
                }
            }
        }
    }
}

TEST(FormatGeneral, SixSignificantDigitsWithoutTrailingZeros) {
    // The exponent form starts at 1e6, where six digits no longer reach the units, and below
    // 0.0001. 12345.67 is rounded to its sixth digit, 12345.7.
    const std::pair<double, const char*> cases[] = {
        {0.0, "0"},           {145.5, "145.5"},   {1150.25, "1150.25"}, {12345.67, "12345.7"},
        {999999.0, "999999"}, {1e6, "1e+06"},     {0.0001, "0.0001"},   {0.00001, "1e-05"},
        {-2.5, "-2.5"},       {8500.5, "8500.5"}, {130.0, "130"}};
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(formatGeneral(value), text);
    }
}

TEST(TextFields, AgreementCountsTheEndOfTextAsACharacter) {
    // Characters past the count are not looked at, so the comma does not matter. Over 5, "Pigs"
    // agrees with itself as both end at the fifth place, where "Pigsty" has a t.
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
    // No digits gives no value, which keeps it apart from a zero that was read;
    // leadingIntegerOrZero gives that difference up.
    EXPECT_EQ(leadingInteger("none"), std::nullopt);
    EXPECT_EQ(leadingInteger(""), std::nullopt);
    // A number out of range is held at the nearest int.
    EXPECT_EQ(leadingInteger("99999999999999999999"), INT_MAX);
    EXPECT_EQ(leadingInteger("-99999999999999999999"), INT_MIN);
    EXPECT_EQ(leadingIntegerOrZero("x"), 0);
    EXPECT_DOUBLE_EQ(leadingNumber(" 1.25,"), 1.25);
    EXPECT_DOUBLE_EQ(leadingNumber("abc"), 0.0);
    // A comma at the end opens one more, empty field: three commas make four fields.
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
    // writeFile writes in binary, so the file holds exactly these bytes and the reading of the
    // same text from memory can be the expected result.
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
    // The file is about a million bytes long: the first size cuts it into many runs, the second is
    // larger than all of it.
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

TEST_F(FileLineReader, ALongLineIsReadWholeAndAnEndlessOneIsRefused) {
    // Far longer than a block, and at the limit.
    const std::string longest(LineReader::kLineLimit, 'L');
    writeFile("long.txt", "first\r\n" + longest + "\r\nlast");
    std::optional<LineReader> reader = LineReader::open("long.txt");
    ASSERT_TRUE(reader);
    const Reading reading = readingOf(*reader);
    ASSERT_EQ(reading.lines.size(), 3U);
    // Compared inside EXPECT_TRUE so that a failure does not print two lines of the limit's
    // length.
    EXPECT_TRUE(reading.lines[1] == longest);
    EXPECT_EQ(reading.stop, ReadStop::End);

    writeFile("longer.txt", "first\n" + longest + "L\nlast\n");
    reader = LineReader::open("longer.txt");
    ASSERT_TRUE(reader);
    EXPECT_EQ(readingOf(*reader), (Reading{{"first"}, ReadStop::LineTooLong}));

    // This device gives zero bytes without end and no line end, so only the limit can stop the
    // reading. Where it does not exist the check is left out.
    if (std::filesystem::exists("/dev/zero")) {
        reader = LineReader::open("/dev/zero");
        ASSERT_TRUE(reader);
        EXPECT_EQ(readingOf(*reader), (Reading{{}, ReadStop::LineTooLong}));
    }
}

TEST_F(FileLineReader, AFolderOrAMissingFileDoesNotOpen) {
    // On Linux a folder can be opened for reading and fails only when it is read, so a successful
    // system call alone does not show that there is a file.
    EXPECT_FALSE(LineReader::open("."));
    EXPECT_FALSE(LineReader::open("missing.txt"));
    // Trying to open a missing file must not create it.
    EXPECT_FALSE(std::filesystem::exists("missing.txt"));
}

}  // namespace
}  // namespace kelpwise
