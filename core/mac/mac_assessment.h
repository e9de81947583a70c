#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "common/environment.h"
#include "common/no_site_location.h"
#include "mac/mac_environment.h"
#include "mac/mac_grade.h"
#include "table/mac_sample.h"

namespace kelpwise {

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
    // Without a branch: a file's counts fall either side of the thresholds as they come.
    const int above = count > constants.upperThreshold ? 1 : 0;
    ++row.sampleSize;
    row.exceedAbove += above;
    row.exceedBetween += (count > constants.lowerThreshold ? 1 : 0) & (1 - above);
}

// Adds the counts of `from` (not its season) to `into`.
inline void addExceedances(AnnualExceedanceRow& into, const AnnualExceedanceRow& from) {
    into.sampleSize += from.sampleSize;
    into.exceedBetween += from.exceedBetween;
    into.exceedAbove += from.exceedAbove;
}

inline constexpr const char* kMacSectionHeading =
    "******** Microbiological Assessment Category ********";

inline constexpr std::size_t kAnnualRowCount = 6;
inline constexpr std::size_t kTotalRowIndex = 5;  // rows 0..4 are "Year 1" (latest) to "Year 5"

// The MAC record of one environment: the data set and the results computed from it. The
// operations on it have headers of their own: mac_import.h, mac_calculation.h, mac_report.h.
class MacAssessment {
public:
    explicit MacAssessment(Environment environment);

    double hazenPercentile = 0.0;
    DataSetKind dataSetKind = DataSetKind::NotAssessed;
    int latestSeason = 0;
    MacGrade grade = MacGrade::None;
    // How sure the grade is (mac_certainty.h): set with it, written to no file.
    std::optional<GradeCertainty> certainty;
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

    [[nodiscard]] Environment environment() const { return environment_; }

private:
    Environment environment_;
};

}  // namespace kelpwise
