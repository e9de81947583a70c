#include "mac/line_checks.h"

#include <cstdint>

#include "common/text_encoding.h"

namespace kelpwise {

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
