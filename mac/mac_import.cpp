#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "common/messages.h"
#include "common/placeholders.h"
#include "common/text_file.h"
#include "mac/data_lines.h"
#include "mac/mac_assessment.h"
#include "mac/mac_data_line.h"
#include "mac/mac_environment.h"

namespace kelpwise {

namespace {

// Site name: the first line up to its first comma.
std::string siteNameOf(std::string_view firstLine) {
    const std::string_view name = firstLine.substr(0, firstLine.find(','));
    return name.empty() ? std::string{kNoSiteLocation} : std::string{name};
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

    DataLinesRead read = readDataLines(reader, line, macEnvironment(environment_), samples);
    latestSeason = read.latestSeason;
    if (read.error) {
        messages_.show(read.error->text, read.error->caption);
        restorePreviousSamples();
        siteName = nameBefore;
        return {};
    }

    SeasonWindow window = read.window();
    if (!gradeImported(window)) {
        siteName = nameBefore;  // the previous data set is back, and its name with it
        return {1, false};
    }
    return {1, true};
}

}  // namespace kelpwise
