#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "common/messages.h"
#include "mac/hazen.h"
#include "mac/mac_assessment.h"
#include "mac/mac_environment.h"
#include "mac/run_reading.h"

namespace kelpwise {

namespace {

// Integers throughout: (1 - above / size) * 100 in floating point can land one below the
// exact percentage (4 of 5 above would give 19).
int percentNotAbove(const AnnualExceedanceRow& row) {
    const auto notAbove = static_cast<std::int64_t>(row.sampleSize) - row.exceedAbove;
    return static_cast<int>(notAbove * 100 / row.sampleSize);
}

}  // namespace

void MacAssessment::finishTable() {
    for (AnnualExceedanceRow& row : annualRows) {
        if (row.sampleSize > 0) {
            row.percentCompliant = percentNotAbove(row);
        }
    }
    grade = MacGrade::None;
    dataSetKind = DataSetKind::NotAssessed;
}

void MacAssessment::buildAnnualTable() {
    const MacEnvironment& constants = macEnvironment(environment_);
    for (int i = 0; i < kMacSeasons; ++i) {
        annualRows[static_cast<std::size_t>(i)].season = latestSeason - i;
    }
    for (const MacSample& sample : samples) {
        const std::int64_t distance =
            std::int64_t{latestSeason} - seasonOf(sample.year, sample.month);
        if (distance >= 0 && distance < kMacSeasons) {  // older samples are counted nowhere
            countExceedance(annualRows[static_cast<std::size_t>(distance)], sample.count,
                            constants);
            countExceedance(annualRows[kTotalRowIndex], sample.count, constants);
        }
    }
    finishTable();
}

bool MacAssessment::calculateMac() {
    // The latest season first, then the window's counts. Two plain passes: the window's
    // storage is reserved for every sample, but only the pages it fills are ever touched.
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
    return gradeWindow({&whole, 1}, seasonHasSamples);
}

bool MacAssessment::gradeImported(const SeasonWindow& window) {
    // The tallies give what buildAnnualTable and calculateMac would: after an import
    // latestSeason is the latest sample's season, so the table's five seasons are the
    // calculation's window.
    std::array<bool, kMacSeasons> seasonHasSamples{};
    AnnualExceedanceRow& total = annualRows[kTotalRowIndex];
    for (std::size_t i = 0; i < window.rows.size(); ++i) {
        const AnnualExceedanceRow& tallied = window.rows[i];
        annualRows[i] = tallied;
        annualRows[i].season = latestSeason - static_cast<int>(i);
        addExceedances(total, tallied);
        seasonHasSamples[i] = tallied.sampleSize > 0;
    }
    finishTable();
    return gradeWindow(window.counts, seasonHasSamples);
}

bool MacAssessment::gradeWindow(std::span<const std::span<const double>> window,
                                const std::array<bool, kMacSeasons>& seasonHasSamples) {
    std::size_t windowSize = 0;
    for (const std::span<const double> part : window) {
        windowSize += part.size();
    }
    if (windowSize < static_cast<std::size_t>(kMinimumSamplesForGrade)) {
        messages_.show(
            "Unable to complete due to insufficient data\n"
            "(a minimum set of 20 data points is required) ",
            "Insufficient Data");
        restorePreviousSamples();
        return false;
    }

    const MacEnvironment& constants = macEnvironment(environment_);
    hazenPercentile = hazen95thPercentile(window);
    if (hazenPercentile <= constants.gradeABound) {
        grade = MacGrade::A;
    } else if (hazenPercentile <= constants.gradeBBound) {
        grade = MacGrade::B;
    } else if (hazenPercentile <= constants.gradeCBound) {
        grade = MacGrade::C;
    } else {
        grade = MacGrade::D;
    }
    const bool coversFiveSeasons = std::all_of(seasonHasSamples.begin(), seasonHasSamples.end(),
                                               [](bool present) { return present; });
    dataSetKind =
        windowSize >= static_cast<std::size_t>(kMinimumSamplesForCompleteSet) && coversFiveSeasons
            ? DataSetKind::Complete
            : DataSetKind::Interim;
    return true;
}

}  // namespace kelpwise
