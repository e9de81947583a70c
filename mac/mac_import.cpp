#include <algorithm>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "common/messages.h"
#include "common/placeholders.h"
#include "common/text_file.h"
#include "mac/mac_assessment.h"
#include "mac/mac_data_line.h"
#include "mac/mac_environment.h"

namespace kelpwise {

namespace {

constexpr std::size_t kShortestDataLine = 15;
constexpr int kEarliestYear = 1900;
constexpr int kLatestYear = 2100;

// Site name: the first line up to its first comma.
std::string siteNameOf(std::string_view firstLine) {
    const std::string_view name = firstLine.substr(0, firstLine.find(','));
    return name.empty() ? std::string{kNoSiteLocation} : std::string{name};
}

bool isMethod(char c) {
    return c == 'A' || c == 'a' || c == 'B' || c == 'b';
}

struct LineError {
    std::string text;
    std::string caption;
};

constexpr const char* kAborted = "\nImporting of datafile aborted.";
constexpr const char* kInvalidEntry = "Import Failed - Invalid Entry";
constexpr const char* kInvalidDate = "Import Failed - Invalid Date Entry";

std::string dateOf(const DataLineFields& f) {
    return "Year: " + std::to_string(f.year) + "  Month: " + std::to_string(f.month) +
           "  Day: " + std::to_string(f.day);
}

// The count is the leading digits of the field, a leading '<' or '>' read as the digit 0; it
// must fit an int.
std::optional<double> countValue(std::string_view field) {
    if (field.size() > kMaxCountFieldLength) {
        return std::nullopt;
    }
    std::size_t i = 0;
    if (field.front() == '<' || field.front() == '>') {
        i = 1;
    } else if (field.front() < '0' || field.front() > '9') {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) {
        value = value * 10 + (field[i] - '0');
    }
    if (value > INT_MAX) {
        return std::nullopt;
    }
    return static_cast<double>(value);
}

// Parses data line N into `sample`, or says what is wrong with it.
std::optional<LineError> parseSample(std::string_view line, int n, const DataLineFields& f,
                                     const MacEnvironment& constants, MacSample& sample,
                                     int& latestSeason) {
    // The dataline number is only spelled out for a message.
    const auto dataline = [n] { return std::to_string(n); };
    if (f.fieldsRead < 6) {
        return LineError{"Invalid entry on dataline " + dataline() +
                             "\nDataline: " + std::string{line} + kAborted,
                         kInvalidEntry};
    }
    sample.year = f.year;
    sample.month = f.month;
    sample.day = f.day;
    sample.method = f.method;
    sample.depth = f.depth;
    if (!sample.isValidDate()) {
        return LineError{
            "Invalid Date Entered on dataline " + dataline() + "\n" + dateOf(f) + kAborted,
            kInvalidDate};
    }
    if (f.year < kEarliestYear || f.year > kLatestYear) {
        return LineError{"Invalid Year Entered on dataline " + dataline() + "\n" + dateOf(f) +
                             "\nYear entries must be between 1900 and 2100" + kAborted,
                         kInvalidDate};
    }
    latestSeason = std::max(latestSeason, seasonOf(f.year, f.month));

    const std::optional<double> count =
        f.countNumber >= 0 ? std::optional<double>{f.countNumber} : countValue(f.count);
    if (!count) {
        return LineError{std::string{constants.countErrorText} + dataline() + "\n'" +
                             std::string{f.count} +
                             "' - Entry Invalid! Importing of datafile aborted.",
                         kInvalidEntry};
    }
    sample.countText = f.count;
    sample.greaterThan = f.count.front() == '>';
    sample.lessThan = f.count.front() == '<';
    sample.count = *count;
    if (!isMethod(f.method)) {
        return LineError{"Invalid Method entry on dataline " + dataline() +
                             "\n(Valid entries: A,B)\nDataline: " + std::string{line} + kAborted,
                         kInvalidEntry};
    }
    if (f.depth == 'D' || f.depth == 'd') {
        sample.count *= 2.0;  // a depth sample stands for twice its count
    } else if (f.depth != 'S' && f.depth != 's') {
        return LineError{"Invalid Depth entry on dataline " + dataline() +
                             "\n(Valid entries: S,D)\nDataline: " + std::string{line} + kAborted,
                         kInvalidEntry};
    }
    return std::nullopt;
}

}  // namespace

MacImportResult MacAssessment::importMacData(const std::string& fileName, bool combinedMode) {
    if (combinedMode) {
        dataLoaded = 1;
        resultsShown = 1;
    }
    const std::string nameBefore = siteName;
    latestSeason = 0;

    std::optional<LineReader> opened = LineReader::open(fileName);
    if (!opened) {
        messages_.show("Error opening MAC data file " + fileName, "Error");
        return {};
    }
    LineReader& reader = *opened;
    std::string_view line;
    if (reader.readLine(line)) {
        siteName = siteNameOf(line);
    }

    // In a combined file the data can only begin below the MAC section's heading, so that
    // nothing in the SFRG or SIC sections is taken for a data line.
    bool inDataPart = !combinedMode;
    bool found = false;
    while (!found && reader.readLine(line)) {
        if (!inDataPart) {
            inDataPart = line == kMacSectionHeading;
        } else {
            found = beginsWithValidDate(line);
        }
    }
    if (!found) {
        messages_.show("No MAC data found in file " + fileName, "Data input failure");
        siteName = nameBefore;
        return {};
    }

    // The current set becomes the previous one; the set before it is dropped, and its storage
    // serves the new samples.
    std::swap(previousSamples, samples);
    samples.clear();
    // Every sample line holds at least "1900,1,1,1,A,S" and a line end: a bound from the
    // file's size that costs no counting, and pages reserved but never filled take no memory.
    std::error_code sizeError;
    const auto fileSize = std::filesystem::file_size(fileName, sizeError);
    if (!sizeError) {
        samples.reserve(static_cast<std::size_t>(fileSize) / kShortestDataLine + 1);
    }
    resetAnnualRows();

    const MacEnvironment& constants = macEnvironment(environment_);
    int n = 1;
    do {
        const DataLineFields fields = scanDataLine(line, reader.readableFrom(line));
        if (fields.fieldsRead > 0) {
            if (std::optional<LineError> error =
                    parseSample(line, n, fields, constants, samples.emplace_back(), latestSeason)) {
                messages_.show(error->text, error->caption);
                restorePreviousSamples();
                siteName = nameBefore;
                return {};
            }
        }
        ++n;
    } while (reader.readLine(line));

    if (!buildTableAndGrade()) {
        siteName = nameBefore;  // the previous data set is back, and its name with it
        return {1, false};
    }
    return {1, true};
}

}  // namespace kelpwise
