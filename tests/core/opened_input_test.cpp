// A file is opened once and read from that opening: a pipe by both the data-file reader and
// the table reader, a regular file up to the size it had when it was opened.
#include "common/opened_input.h"
#include "table_rows.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assessment/assessment_app.h"
#include "common/recording_messages.h"
#include "common/text_file.h"
#include "fifo_writer.h"
#include "mac/mac_import.h"
#include "table/chunk_reader.h"
#include "table/sample_table.h"
#include "temp_folder.h"

namespace kelpwise {
namespace {

using testing::PipeWriter;

class OpenedInputTest : public testing::TempFolderTest {
protected:
    static void append(const std::string& name, const std::string& text) {
        std::ofstream(name, std::ios::binary | std::ios::app) << text;
    }
};

using testing::tableRows;

const std::string kTableHeader = "Beach,Sample Date,E. coli (cfu/100ml)\n";

// What an import gave: its result, grade, percentile, site and messages.
struct Imported {
    int result = 0;
    MacGrade grade = MacGrade::None;
    double percentile = 0.0;
    std::string site;
    std::vector<RecordedMessage> messages;
    bool operator==(const Imported&) const = default;
};

Imported importOf(const std::string& name) {
    AssessmentApp app;
    RecordingMessages messages;
    MacAssessment& mac = app.freshwaterAssessment.mac;
    const int result = importMacData(mac, name, MacSource::DataFile, messages).result;
    return {result, mac.grade, mac.hazenPercentile, mac.siteName, messages.entries};
}

// A table in a named pipe, as `cat table.csv > p &` gives it, imports as the same table in a
// file: the data-file reader reads the pipe once, and the table reader reads what it kept,
// without opening the pipe again (which would wait for a writer that has gone).
TEST_F(OpenedInputTest, ATableInANamedPipeIsReadOnceByBothReaders) {
    const std::string table = kTableHeader + tableRows("North", 24, 9);
    writeFile("table.csv", table);
    const Imported expected = importOf("table.csv");
    ASSERT_EQ(expected.result, 1);
    ASSERT_EQ(expected.site, "North");

    const PipeWriter writer{"table.pipe", table};
    ASSERT_TRUE(writer.made());
    Imported piped = importOf("table.pipe");
    EXPECT_EQ(writer.readers(), 1) << "the pipe is opened once";
    EXPECT_EQ(piped, expected);
}

// So does a data file, and a pipe that is not a table says so as a file does.
TEST_F(OpenedInputTest, ADataFileOrWordsInANamedPipeReadAsInAFile) {
    std::string data = "Pier\nyear,month,day,count,method,depth\n";
    for (int day = 1; day <= 22; ++day) {
        data += "2010,2," + std::to_string(day) + "," + std::to_string(day * 7) + ",A,S\n";
    }
    int pipes = 0;
    for (const std::string& text : {data, std::string{"no samples here\n"}}) {
        writeFile("file.csv", text);
        Imported expected = importOf("file.csv");
        std::filesystem::create_directory(std::to_string(++pipes));
        const PipeWriter writer{std::to_string(pipes) + "/file.pipe", text};
        ASSERT_TRUE(writer.made());
        Imported piped = importOf(std::to_string(pipes) + "/file.pipe");
        EXPECT_EQ(writer.readers(), 1);
        for (RecordedMessage& message : piped.messages) {
            const std::string name = std::to_string(pipes) + "/file.pipe";
            message.text.replace(message.text.find(name), name.size(), "file.csv");
        }
        EXPECT_EQ(piped, expected);
    }
}

// A named pipe that no program writes to is an open failure once the wait is over, never a
// wait for ever; so is a folder, with the system's reason.
TEST_F(OpenedInputTest, ANamedPipeWithoutAWriterOrAFolderFailsToOpenWithTheReason) {
    ASSERT_EQ(::mkfifo("lonely.pipe", 0600), 0);
    const OpenedInput lonely{"lonely.pipe", std::chrono::milliseconds{0}};
    ASSERT_TRUE(lonely.failure());
    EXPECT_EQ(*lonely.failure(), "No program writes to this named pipe (waited 0 s)");

    const OpenedInput folder{"."};
    ASSERT_TRUE(folder.failure());
    EXPECT_EQ(*folder.failure(), systemErrorText(EISDIR));
    const OpenedInput missing{"missing.csv"};
    ASSERT_TRUE(missing.failure());
    EXPECT_EQ(*missing.failure(), systemErrorText(ENOENT));
}

// Every line the reader gives, joined with '\n'.
std::string allLines(LineReader& reader) {
    std::string text;
    std::string_view line;
    while (reader.readLine(line)) {
        text.append(line).push_back('\n');
    }
    EXPECT_FALSE(reader.failed());
    return text;
}

// A file that grows while it is read ends where it ended when it was opened: the line reader
// and the input's readers read that much, the rest of the appending is not read.
TEST_F(OpenedInputTest, AGrowingFileEndsAtItsSizeWhenOpened) {
    const std::string before = "first\nsecond\nthird without its end";
    writeFile("grows.txt", before);
    std::optional<LineReader> reader = LineReader::open("grows.txt");
    ASSERT_TRUE(reader);
    OpenedInput input{"grows.txt"};
    ASSERT_FALSE(input.failure());
    append("grows.txt", " - appended\nfourth\n");
    const std::string expected = "first\nsecond\nthird without its end\n";
    EXPECT_EQ(allLines(*reader), expected);
    LineReader fromInput = input.lines();
    EXPECT_EQ(allLines(fromInput), expected);
    LineReader again = input.lines();
    EXPECT_EQ(allLines(again), expected) << "each reader reads from the start";
}

// The table reader reads its stretches up to the size the file had too, with any cutting.
TEST_F(OpenedInputTest, AGrowingTableEndsAtItsSizeWhenOpened) {
    const std::string table = kTableHeader + tableRows("North", 28);
    for (const std::size_t runBytes : {std::size_t{7}, std::size_t{64}, std::size_t{1} << 20U}) {
        writeFile("grows.csv", table);
        const int file = ::open("grows.csv", O_RDONLY | O_CLOEXEC);
        ASSERT_GE(file, 0);
        struct stat status {};
        ASSERT_EQ(::fstat(file, &status), 0);
        append("grows.csv", tableRows("Appended", 40));
        FileChunks chunks{file, 0, static_cast<std::uint64_t>(status.st_size), runBytes};
        std::string read;
        for (Chunk chunk; chunks.take(chunk);) {
            chunks.read(chunk);
            read += chunk.text;
        }
        ::close(file);
        EXPECT_EQ(read, table) << runBytes;
    }

    writeFile("grows.csv", table);
    OpenedInput input{"grows.csv"};
    append("grows.csv", tableRows("Appended", 40));
    for (const unsigned threads : {1U, 3U}) {
        const TableReadResult result = readSampleTableFile(input, "x", {}, {64, threads});
        ASSERT_FALSE(result.error) << result.error->text;
        ASSERT_EQ(result.sites.size(), 1U) << threads;
        EXPECT_EQ(result.sites[0].name, "North");
        EXPECT_EQ(result.sites[0].samples.size(), 28U);
    }
}

}  // namespace
}  // namespace kelpwise
