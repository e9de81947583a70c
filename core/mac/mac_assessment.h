#pragma once

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/environment.h"
#include "common/placeholders.h"
#include "common/text_file.h"
#include "mac/mac_environment.h"
#include "mac/mac_grade.h"
#include "mac/mac_sample.h"

namespace kelpwise {

class Messages;
struct SeasonWindow;

struct AnnualExceedanceRow {
    int season = 0;  // 0 on the Total row
    int sampleSize = 0;
    int exceedBetween = 0;  // above the lower threshold, not above the upper one
    int exceedAbove = 0;    // above the upper threshold
    int percentCompliant = 0;
    bool operator==(const AnnualExceedanceRow&) const = default;
};

// Counts one sample's count into a row of the exceedance table.
inline void countExceedance(AnnualExceedanceRow& row, double count,
                            const MacEnvironment& constants) {
    ++row.sampleSize;
    if (count > constants.upperThreshold) {
        ++row.exceedAbove;
    } else if (count > constants.lowerThreshold) {
        ++row.exceedBetween;
    }
}

// Adds the counts of `from` (not its season) to `into`.
inline void addExceedances(AnnualExceedanceRow& into, const AnnualExceedanceRow& from) {
    into.sampleSize += from.sampleSize;
    into.exceedBetween += from.exceedBetween;
    into.exceedAbove += from.exceedAbove;
}

struct MacImportResult {
    int result = 0;                // 1: the whole file was read; 0: the import was abandoned
    bool dataSetReplaced = false;  // the new samples were graded and kept
};

inline constexpr const char* kMacSectionHeading =
    "******** Microbiological Assessment Category ********";

inline constexpr std::size_t kAnnualRowCount = 6;
inline constexpr std::size_t kTotalRowIndex = 5;  // rows 0..4 are "Year 1" (latest) to "Year 5"

// The MAC record of one environment: the data set and the results computed from it.
class MacAssessment {
public:
    MacAssessment(Environment environment, Messages& messages);

    double hazenPercentile = 0.0;
    DataSetKind dataSetKind = DataSetKind::NotAssessed;
    int latestSeason = 0;
    MacGrade grade = MacGrade::None;
    std::string siteName = kNoSiteLocation;
    std::string dataFileName;
    std::string reportFileName;
    bool dataLoaded = false;    // an import has been attempted: the dialog shows name and table
    bool resultsShown = false;  // the dialog shows percentile, grade and extent
    std::array<AnnualExceedanceRow, kAnnualRowCount> annualRows{};
    std::vector<MacSample> samples;
    std::vector<MacSample> previousSamples;  // what a failed import puts back

    void resetAnnualRows();
    void restorePreviousSamples();

    // Fills the exceedance table over the five seasons counted down from latestSeason; the
    // rows must be zeroed beforehand.
    void buildAnnualTable();
    // Computes percentile, grade and extent; with fewer than 20 samples in the five latest
    // seasons it says so and puts the previous data set back. Returns whether it graded.
    bool calculateMac();

    // Reads a MAC data file, a MAC report or (combinedMode) the MAC section of a combined
    // file, validating every data line, then builds the table and grades. A failure says why
    // and leaves the previous data set and its site name in place.
    MacImportResult importMacData(const std::string& fileName, bool combinedMode);
    // The same, reading through `open` in place of LineReader::open: a test's way to make the
    // reading of a file fail.
    using ReaderOpener = std::function<std::optional<LineReader>(const std::string& fileName)>;
    MacImportResult importMacData(const std::string& fileName, bool combinedMode,
                                  const ReaderOpener& open);

    // The MAC report: site, exceedance table, results, then every sample as read.
    [[nodiscard]] std::string macReportText() const;
    // Saves the report to reportFileName: replacing it, or (combinedMode) appended to it.
    bool writeMacReport(bool combinedMode) const;

    [[nodiscard]] Environment environment() const { return environment_; }

private:
    MacImportResult importFrom(const std::string& fileName, bool combinedMode,
                               const ReaderOpener& open, std::string& nameBefore, bool& setAside);
    void finishTable();
    // buildAnnualTable and calculateMac from the seasons tallied while the file was read.
    bool gradeImported(const SeasonWindow& window);
    bool gradeWindow(std::span<const std::span<const double>> window,
                     const std::array<bool, kMacSeasons>& seasonHasSamples);

    Environment environment_;
    Messages& messages_;
};

}  // namespace kelpwise
