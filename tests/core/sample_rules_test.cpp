// One table of counts and dates, each read as a data line and as a table row: the two readers
// follow one rule, and where they differ it is by a choice each one names.
#include "table/sample_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/text_file.h"
#include "mac/data_file_chunks.h"
#include "mac/mac_environment.h"
#include "table/sample_table.h"

namespace kelpwise {
namespace {

// What a reader made of a line: the sample's count, or why the line was refused.
struct Outcome {
    enum Kind { Read, BadCount, BadDate, BadYear, BadLine } kind = Read;
    int count = 0;
    bool operator==(const Outcome&) const = default;
};

Outcome read(int count) {
    return {Outcome::Read, count};
}
const Outcome kBadCount{Outcome::BadCount};
const Outcome kBadDate{Outcome::BadDate};
const Outcome kBadYear{Outcome::BadYear};
const Outcome kBadLine{Outcome::BadLine};  // a data line whose fields are not laid out right

std::ostream& operator<<(std::ostream& out, const Outcome& o) {
    static const char* const kNames[] = {"read", "bad count", "bad date", "bad year", "bad line"};
    return out << kNames[o.kind] << (o.kind == Outcome::Read ? " " + std::to_string(o.count) : "");
}

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// The data line "YEAR,MONTH,DAY,COUNT,A,S" through the data file's reader.
Outcome throughDataLine(const std::string& line) {
    const std::string text = line + "\n";
    LineReader reader{text};
    std::string_view first;
    reader.readLine(first);
    std::vector<MacSample> samples;
    const DataLinesRead lines =
        readDataChunks(reader, first, macEnvironment(Environment::Freshwater), samples);
    if (!lines.error) {
        EXPECT_EQ(samples.size(), 1U) << line;
        return samples.empty() ? kBadLine : read(static_cast<int>(samples.front().count));
    }
    const std::string& message = lines.error->text;
    if (contains(message, "Coli value entered")) {
        return kBadCount;
    }
    if (contains(message, "Invalid Year")) {
        return kBadYear;
    }
    if (contains(message, "Invalid Date")) {
        return kBadDate;
    }
    EXPECT_TRUE(contains(message, "Invalid entry on dataline")) << message;
    return kBadLine;
}

// The row "DATE,COUNT" of a table through the table's reader.
Outcome throughTableRow(const std::string& row) {
    const std::string text = "Date,Count\n" + row + "\n";
    const TableReadResult table = readSampleTable({text, "t.csv", "T"});
    if (!table.error) {
        EXPECT_EQ(table.sites.size(), 1U) << row;
        if (table.sites.size() != 1 || table.sites[0].samples.size() != 1) {
            return kBadLine;
        }
        return read(static_cast<int>(table.sites[0].samples[0].count));
    }
    const std::string& message = table.error->text;
    if (contains(message, "Invalid count")) {
        return kBadCount;
    }
    if (contains(message, "between 1900 and 2100")) {
        return kBadYear;
    }
    EXPECT_TRUE(contains(message, "Invalid date")) << message;
    return kBadDate;
}

struct CountCase {
    const char* count;
    Outcome dataFile;
    Outcome table;
};

// Both readers read a count by countValue; the data file lets what follows the number go
// (CountTail::Ignored), a table's cell is the number alone. Blanks around a count: a table
// drops them from every cell; a data line has no room for a blank before a comma.
const CountCase kCounts[] = {
    {"5", read(5), read(5)},
    {"0", read(0), read(0)},
    {"00031", read(31), read(31)},
    {"12.5", read(12), read(12)},
    {"12.", read(12), read(12)},
    {"1.2e3", read(1200), read(1200)},
    {"1.25E1", read(12), read(12)},
    {"5e-1", read(0), read(0)},
    {"<10", read(10), read(10)},
    {">2419.6", read(2419), read(2419)},
    {"<1e3", read(1000), read(1000)},
    {"2147483647", read(2147483647), read(2147483647)},
    {"5\t", read(5), read(5)},
    // What follows the number: the data file's own leniency.
    {"7abc", read(7), kBadCount},
    {"5e", read(5), kBadCount},
    {"1.2e+", read(1), kBadCount},
    {">7 CFU", kBadLine, kBadCount},  // a data line's count ends at the blank
    // No count in either.
    {"<", kBadCount, kBadCount},
    {">", kBadCount, kBadCount},
    {"<abc", kBadCount, kBadCount},
    {"<.5", kBadCount, kBadCount},
    {"abc", kBadCount, kBadCount},
    {".5", kBadCount, kBadCount},
    {"-1", kBadCount, kBadCount},
    {"+1", kBadCount, kBadCount},
    {"e3", kBadCount, kBadCount},
    {"2147483648", kBadCount, kBadCount},
    {"1e10", kBadCount, kBadCount},
    {"123456789012", kBadCount, kBadCount},
    // Blanks around the count, and none.
    {"5 ", kBadLine, read(5)},
    {" 5", kBadLine, read(5)},
    {"", kBadLine, kBadCount},
};

TEST(SampleRules, EachCountReadsAsDescribedInBothReaders) {
    for (const CountCase& c : kCounts) {
        const std::string count = c.count;
        EXPECT_EQ(throughDataLine("2003,1,15," + count + ",A,S"), c.dataFile)
            << "'" << count << "'";
        EXPECT_EQ(throughTableRow("2003-01-15," + count), c.table) << "'" << count << "'";
    }
}

struct DateCase {
    int year;
    int month;
    int day;
    Outcome both;
};

// Where the forms overlap, a date is a date in both or in neither, for the same reason.
const DateCase kDates[] = {
    {2024, 2, 29, read(5)},  {2023, 2, 29, kBadDate}, {1900, 2, 29, kBadDate},
    {2000, 2, 29, read(5)},  {2024, 4, 31, kBadDate}, {2024, 12, 31, read(5)},
    {1900, 1, 1, read(5)},   {2100, 12, 31, read(5)}, {1899, 12, 31, kBadYear},
    {2101, 1, 1, kBadYear},  {1899, 2, 30, kBadDate},  // the calendar is checked first
    {2024, 13, 1, kBadDate}, {2024, 0, 10, kBadDate}, {2024, 1, 0, kBadDate},
};

TEST(SampleRules, EachDateReadsTheSameInBothReaders) {
    for (const DateCase& c : kDates) {
        const std::string y = std::to_string(c.year);
        const std::string m = std::to_string(c.month);
        const std::string d = std::to_string(c.day);
        const std::string shown = y + "-" + m + "-" + d;
        EXPECT_EQ(throughDataLine(y + "," + m + "," + d + ",5,A,S"), c.both) << shown;
        EXPECT_EQ(throughTableRow(y + "-" + (c.month < 10 ? "0" : "") + m + "-" +
                                  (c.day < 10 ? "0" : "") + d + ",5"),
                  c.both)
            << shown;
    }
}

// The rule itself, for the tails the readers choose.
TEST(SampleRules, TheCountRuleByItsTail) {
    EXPECT_EQ(countValue("7abc", CountTail::Ignored), 7);
    EXPECT_EQ(countValue("7abc", CountTail::Refused), std::nullopt);
    EXPECT_EQ(countValue("<", CountTail::Ignored), std::nullopt);
    EXPECT_EQ(countValue("3e2abc", CountTail::Ignored), 300);
    EXPECT_EQ(countValue("3e2", CountTail::Refused), 300);
    EXPECT_EQ(countValue("21474836e2", CountTail::Refused), 2147483600);
    EXPECT_EQ(countValue("21474837e2", CountTail::Ignored), std::nullopt);
    // The decimal point moved far either way, and digits of the decimal part made whole.
    EXPECT_EQ(countValue("9e-99999999", CountTail::Refused), 0);
    EXPECT_EQ(countValue("0e999999999", CountTail::Refused), 0);
    EXPECT_EQ(countValue("99999.9e-3", CountTail::Refused), 99);
    EXPECT_EQ(countValue("2.1474836e9", CountTail::Refused), 2147483600);
    EXPECT_EQ(countValue("2.1474837e9", CountTail::Refused), std::nullopt);
    EXPECT_EQ(checkSampleDate(2024, 2, 29), DateFault::None);
    EXPECT_EQ(checkSampleDate(1899, 2, 30), DateFault::Calendar);
    EXPECT_EQ(checkSampleDate(1899, 2, 28), DateFault::Year);
}

}  // namespace
}  // namespace kelpwise
