// Times the MAC of a large data set against a plain sort of the same counts: the grade needs
// two order statistics, so it should cost less than ordering the whole window.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "common/silent_messages.h"
#include "mac/mac_assessment.h"
#include "mac/mac_calculation.h"

namespace {

constexpr int kSampleCount = 1'000'000;
constexpr int kFirstSeason = 2018;
constexpr int kSeasons = 7;

// Draws years 2018 to 2024, both ends included, and stops days at 28 so that every month has a
// valid date. The seed is fixed, so each run grades the same set.
std::vector<kelpwise::MacSample> makeSamples() {
    std::mt19937 random{2024};
    std::lognormal_distribution<double> counts{4.0, 1.5};
    std::uniform_int_distribution<int> season{kFirstSeason, kFirstSeason + kSeasons - 1};
    std::uniform_int_distribution<int> month{1, 12};
    std::uniform_int_distribution<int> day{1, 28};
    std::vector<kelpwise::MacSample> samples(kSampleCount);
    for (kelpwise::MacSample& sample : samples) {
        sample.year = season(random);
        sample.month = month(random);
        sample.day = day(random);
        // The cast through long drops the fraction, so a draw of 54.6 becomes a count of 54.
        sample.count = static_cast<double>(static_cast<long>(counts(random)));
    }
    return samples;
}

const std::vector<kelpwise::MacSample>& samples() {
    static const std::vector<kelpwise::MacSample> kSamples = makeSamples();
    return kSamples;
}

void BM_BuildAnnualTableAndCalculateMac(benchmark::State& state) {
    kelpwise::SilentMessages messages;
    kelpwise::MacAssessment mac{kelpwise::Environment::Freshwater};
    mac.samples = samples();
    // 2018 + 7 is 2025, one past the last year drawn, so that samples of December 2024 have their
    // season.
    mac.latestSeason = kFirstSeason + kSeasons;  // December dates move into the next season
    for (auto _ : state) {
        // The annual rows are cleared on each pass so that the table is built afresh from the same
        // samples, and it has to be built before the MAC is calculated from it.
        mac.resetAnnualRows();
        kelpwise::buildAnnualTable(mac);
        benchmark::DoNotOptimize(kelpwise::calculateMac(mac, messages));
        benchmark::DoNotOptimize(mac.hazenPercentile);
    }
    state.SetItemsProcessed(state.iterations() * kSampleCount);
}

void BM_SortAllCounts(benchmark::State& state) {
    std::vector<double> counts;
    counts.reserve(kSampleCount);
    for (auto _ : state) {
        // The sort works in place, so the counts are copied again in their unsorted order on each
        // pass; otherwise later passes would sort ordered data. Clearing keeps the reserved
        // capacity, so no allocation is timed, though the copying is.
        counts.clear();
        for (const kelpwise::MacSample& sample : samples()) {
            counts.push_back(sample.count);
        }
        std::sort(counts.begin(), counts.end());
        benchmark::DoNotOptimize(counts.data());
    }
    state.SetItemsProcessed(state.iterations() * kSampleCount);
}

BENCHMARK(BM_BuildAnnualTableAndCalculateMac)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortAllCounts)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
