#include "mac/mac_calculation.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "common/messages.h"
#include "mac/data_file_chunks.h"
#include "mac/hazen.h"
#include "mac/mac_certainty.h"
#include "mac/mac_environment.h"

namespace kelpwise {

namespace {

// Integers throughout: (1 - above / size) * 100 in floating point can land one below the
// exact percentage (4 of 5 above would give 19).
int percentNotAbove(const AnnualExceedanceRow& row) {
    const auto notAbove = static_cast<std::int64_t>(row.sampleSize) - row.exceedAbove;
    return static_cast<int>(notAbove * 100 / row.sampleSize);
}

void finishTable(MacAssessment& mac) {
    for (AnnualExceedanceRow& row : mac.annualRows) {
        if (row.sampleSize > 0) {
            row.percentCompliant = percentNotAbove(row);
        }
    }
    mac.grade = MacGrade::None;
    mac.certainty.reset();
    mac.dataSetKind = DataSetKind::NotAssessed;
}

bool gradeWindow(MacAssessment& mac, std::span<const std::span<const double>> window,
                 const std::array<bool, kMacSeasons>& seasonHasSamples, Messages& messages) {
    std::size_t windowSize = 0;
    for (const std::span<const double> part : window) {
        windowSize += part.size();
    }
    if (windowSize < static_cast<std::size_t>(kMinimumSamplesForGrade)) {
        messages.show(
            "Unable to complete due to insufficient data\n"
            "(a minimum set of 20 data points is required) ",
            "Insufficient Data");
        mac.restorePreviousSamples();
        return false;
    }

    const MacEnvironment& constants = macEnvironment(mac.environment());
    const HazenPercentile percentile = hazen95thPercentile(window);
    mac.hazenPercentile = percentile.value();
    mac.grade = macGradeOf(percentile, constants);
    mac.certainty = gradeCertainty(window, constants);
    const bool coversFiveSeasons = std::all_of(seasonHasSamples.begin(), seasonHasSamples.end(),
                                               [](bool present) { return present; });
    mac.dataSetKind = dataSetKindOf(windowSize, coversFiveSeasons);
    return true;
}

}  // namespace

DataSetKind dataSetKindOf(std::size_t samples, bool everySeasonHasSamples) {
    return samples >= static_cast<std::size_t>(kMinimumSamplesForCompleteSet) &&
                   everySeasonHasSamples
               ? DataSetKind::Complete
               : DataSetKind::Interim;
}

MacGrade macGradeOf(const HazenPercentile& percentile, const MacEnvironment& constants) {
    if (percentile.atMost(constants.gradeABound)) {
        return MacGrade::A;
    }
    if (percentile.atMost(constants.gradeBBound)) {
        return MacGrade::B;
    }
    return percentile.atMost(constants.gradeCBound) ? MacGrade::C : MacGrade::D;
}

void buildAnnualTable(MacAssessment& mac) {
    const MacEnvironment& constants = macEnvironment(mac.environment());
    for (int i = 0; i < kMacSeasons; ++i) {
        mac.annualRows[static_cast<std::size_t>(i)].season = mac.latestSeason - i;
    }
    for (const MacSample& sample : mac.samples) {
        const std::int64_t distance =
            std::int64_t{mac.latestSeason} - seasonOf(sample.year, sample.month);
        if (distance >= 0 && distance < kMacSeasons) {  // older samples are counted nowhere
            countExceedance(mac.annualRows[static_cast<std::size_t>(distance)], sample.count,
                            constants);
            countExceedance(mac.annualRows[kTotalRowIndex], sample.count, constants);
        }
    }
    finishTable(mac);
}

bool calculateMac(MacAssessment& mac, Messages& messages) {
    // The latest season first, then the window's counts. Two plain passes: the window's
    // storage is reserved for every sample, but only the pages it fills are ever touched.
    const std::vector<MacSample>& samples = mac.samples;
    std::int64_t latest = samples.empty() ? 0 : seasonOf(samples[0].year, samples[0].month);
    for (const MacSample& sample : samples) {
        latest = std::max<std::int64_t>(latest, seasonOf(sample.year, sample.month));
    }
    std::vector<double> window;
    window.reserve(samples.size());
    std::array<bool, kMacSeasons> seasonHasSamples{};
    for (const MacSample& sample : samples) {
        const std::int64_t distance = latest - seasonOf(sample.year, sample.month);
        if (distance < kMacSeasons) {
            window.push_back(sample.count);
            seasonHasSamples[static_cast<std::size_t>(distance)] = true;
        }
    }
    const std::span<const double> whole{window};
    return gradeWindow(mac, {&whole, 1}, seasonHasSamples, messages);
}

bool gradeImported(MacAssessment& mac, const SeasonWindow& window, Messages& messages) {
    // The tallies give what buildAnnualTable and calculateMac would: after an import
    // latestSeason is the latest sample's season, so the table's five seasons are the
    // calculation's window.
    std::array<bool, kMacSeasons> seasonHasSamples{};
    AnnualExceedanceRow& total = mac.annualRows[kTotalRowIndex];
    for (std::size_t i = 0; i < window.rows.size(); ++i) {
        const AnnualExceedanceRow& tallied = window.rows[i];
        mac.annualRows[i] = tallied;
        mac.annualRows[i].season = mac.latestSeason - static_cast<int>(i);
        addExceedances(total, tallied);
        seasonHasSamples[i] = tallied.sampleSize > 0;
    }
    finishTable(mac);
    return gradeWindow(mac, window.counts, seasonHasSamples, messages);
}

}  // namespace kelpwise
