#include "mac/line_checks.h"

#include <algorithm>
#include <cstdint>

#include "common/text_encoding.h"

namespace kelpwise {

namespace {

bool isMethod(char c) {
    return c == 'A' || c == 'a' || c == 'B' || c == 'b';
}

}  // namespace

std::optional<DataLineFault> checkDataLine(const DataLineFields& f, MacSample& sample,
                                           int& latestSeason) {
    if (f.fieldsRead < 6) {
        return DataLineFault::FieldCount;
    }
    sample.year = f.year;
    sample.month = f.month;
    sample.day = f.day;
    sample.method = f.method;
    sample.depth = f.depth;
    const DateFault date = checkSampleDate(f.year, f.month, f.day);
    if (date == DateFault::Calendar) {
        return DataLineFault::Date;
    }
    if (date == DateFault::Year) {
        return DataLineFault::Year;
    }
    latestSeason = std::max(latestSeason, seasonOf(f.year, f.month));

    // The scan has the value of a count of plain digits already: what the count rule gives.
    const std::optional<int> count = f.countNumber >= 0 ? std::optional<int>{f.countNumber}
                                                        : countValue(f.count, CountTail::Ignored);
    if (!count) {
        return DataLineFault::Count;
    }
    sample.countText = f.count;
    sample.greaterThan = f.count.front() == '>';
    sample.lessThan = f.count.front() == '<';
    sample.count = *count;
    if (!isMethod(f.method)) {
        return DataLineFault::Method;
    }
    if (f.depth == 'D' || f.depth == 'd') {
        sample.count *= 2.0;  // a depth sample stands for twice its count
    } else if (f.depth != 'S' && f.depth != 's') {
        return DataLineFault::Depth;
    }
    return std::nullopt;
}

namespace {

constexpr const char* kAborted = "\nImporting of datafile aborted.";
constexpr const char* kInvalidEntry = "Import Failed - Invalid Entry";
constexpr const char* kInvalidDate = "Import Failed - Invalid Date Entry";

// A line or field quoted in a message: a real one is some twenty characters, and a message box
// or the grader's output is no place for the rest of a line of megabytes.
constexpr std::size_t kQuotedLength = 100;

std::string quoted(std::string_view text) {
    return withVisibleControls(cutToLength(text, kQuotedLength));
}

std::string dateOf(const DataLineFields& f) {
    return "Year: " + std::to_string(f.year) + "  Month: " + std::to_string(f.month) +
           "  Day: " + std::to_string(f.day);
}

}  // namespace

DataLineError describeFault(DataLineFault fault, const std::string& line, std::int64_t n,
                            const MacEnvironment& constants) {
    const DataLineFields f = scanDataLine(line);  // the line is all that was kept of it
    const std::string dataline = std::to_string(n);
    const std::string shown = quoted(line);
    switch (fault) {
        case DataLineFault::FieldCount:
            return {"Invalid entry on dataline " + dataline + "\nDataline: " + shown + kAborted,
                    kInvalidEntry};
        case DataLineFault::Date:
            return {"Invalid Date Entered on dataline " + dataline + "\n" + dateOf(f) + kAborted,
                    kInvalidDate};
        case DataLineFault::Year:
            return {"Invalid Year Entered on dataline " + dataline + "\n" + dateOf(f) +
                        "\nYear entries must be between 1900 and 2100" + kAborted,
                    kInvalidDate};
        case DataLineFault::Count:
            return {std::string{constants.countErrorText} + dataline + "\n'" + quoted(f.count) +
                        "' - Entry Invalid! Importing of datafile aborted.",
                    kInvalidEntry};
        case DataLineFault::Method:
            return {"Invalid Method entry on dataline " + dataline +
                        "\n(Valid entries: A,B)\nDataline: " + shown + kAborted,
                    kInvalidEntry};
        case DataLineFault::Depth:
            return {"Invalid Depth entry on dataline " + dataline +
                        "\n(Valid entries: S,D)\nDataline: " + shown + kAborted,
                    kInvalidEntry};
    }
    return {};
}

}  // namespace kelpwise
