#include "mac/mac_calculation.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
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

// The percentile of a window of n counts, and the ends of its interval (mac_certainty.h).
struct WindowStatistics {
    HazenPercentile percentile;
    PercentileRanks interval;
    double low = 0.0;   // x(interval.low)
    double high = 0.0;  // x(interval.high), where that is at most n

    [[nodiscard]] double statistic(std::size_t rank) const {
        return rank == interval.low ? low : high;
    }
};

// The four order statistics a grade needs (two for the percentile, the interval's two ends),
// found together: one copy and one selection of the window's counts instead of one each.
WindowStatistics windowStatistics(std::span<const std::span<const double>> window, std::size_t n) {
    const HazenRank hazen = hazenRank(n);
    WindowStatistics statistics;
    statistics.interval = percentileIntervalRanks(n);
    const bool bounded = statistics.interval.high <= n;
    const std::size_t next = hazen.withNext ? hazen.k + 1 : hazen.k;
    std::array<std::size_t, 4> ranks{statistics.interval.low, hazen.k, next,
                                     bounded ? statistics.interval.high : hazen.k};
    std::sort(ranks.begin(), ranks.end());
    std::array<double, 4> values{};
    orderStatistics(window, ranks, values);
    const auto valueAt = [&](std::size_t rank) {
        return values[static_cast<std::size_t>(std::lower_bound(ranks.begin(), ranks.end(), rank) -
                                               ranks.begin())];
    };
    statistics.percentile = hazen.percentile(valueAt(hazen.k), valueAt(next));
    statistics.low = valueAt(statistics.interval.low);
    statistics.high = bounded ? valueAt(statistics.interval.high) : 0.0;
    return statistics;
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
    const WindowStatistics statistics = windowStatistics(window, windowSize);
    mac.hazenPercentile = statistics.percentile.value();
    mac.grade = macGradeOf(statistics.percentile, constants);
    mac.certainty = gradeCertainty(
        windowSize, [&statistics](std::size_t rank) { return statistics.statistic(rank); },
        constants);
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

bool gradeSamples(MacAssessment& mac, Messages& messages) {
    const std::vector<MacSample>& samples = mac.samples;
    int latest = 0;
    std::int64_t highest = samples.empty() ? 0 : seasonOf(samples[0].year, samples[0].month);
    for (const MacSample& sample : samples) {
        const int season = seasonOf(sample.year, sample.month);
        latest = std::max(latest, season);
        highest = std::max<std::int64_t>(highest, season);
    }
    mac.latestSeason = latest;
    if (samples.empty() || highest != latest) {
        // The calculation counts its window down from the latest sample's season; the table
        // from latestSeason, which differs from it here: each on its own.
        buildAnnualTable(mac);
        return calculateMac(mac, messages);
    }
    const MacEnvironment& constants = macEnvironment(mac.environment());
    for (int i = 0; i < kMacSeasons; ++i) {
        mac.annualRows[static_cast<std::size_t>(i)].season = latest - i;
    }
    // The window's counts in the worker's own storage, kept from one site to the next; a
    // large data set's in storage of its own, which goes with it.
    constexpr std::size_t kKeptWindow = std::size_t{1} << 16;
    thread_local std::vector<double> kept;
    std::vector<double> own;
    std::vector<double>& window = samples.size() <= kKeptWindow ? kept : own;
    window.clear();
    window.reserve(samples.size());
    std::array<bool, kMacSeasons> seasonHasSamples{};
    for (const MacSample& sample : samples) {
        // Never negative: `latest` is the latest season.
        const std::int64_t distance = std::int64_t{latest} - seasonOf(sample.year, sample.month);
        if (distance < kMacSeasons) {
            const auto row = static_cast<std::size_t>(distance);
            countExceedance(mac.annualRows[row], sample.count, constants);
            countExceedance(mac.annualRows[kTotalRowIndex], sample.count, constants);
            window.push_back(sample.count);
            seasonHasSamples[row] = true;
        }
    }
    finishTable(mac);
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
