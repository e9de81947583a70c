// Times what the grader does with a large sample table once it is read, one thread alone: the
// MAC of each of 20,000 sites of 100 samples (five seasons of 20), each in an assessment of its
// own as the grader grades it, and the csv text of their 20,000 rows.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "common/silent_messages.h"
#include "grade/grade_output.h"
#include "grade/grade_site.h"
#include "mac/mac_assessment.h"
#include "mac/table_import.h"
#include "table/sample_table.h"

namespace {

constexpr int kSites = 20'000;
constexpr int kSamplesASite = 100;

// Counts as a bathing season gives them: mostly low, a long tail, some censored.
std::vector<kelpwise::MacSample> makeSamples() {
    // The fixed seed gives the same samples on every run with the same standard library, so
    // timings can be compared.
    std::mt19937 random{31};
    std::lognormal_distribution<double> count{4.0, 1.5};
    std::uniform_int_distribution<int> percent{0, 99};
    std::vector<kelpwise::MacSample> samples(std::size_t{kSites} * kSamplesASite);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        kelpwise::MacSample& sample = samples[i];
        const int day = static_cast<int>(i % kSamplesASite);
        // The position within a site gives the date: 20 samples a year from 2020 to 2024, two a
        // month from January to October. Position 47 falls in 2020 + 2 = 2022, month 1 + 7 / 2 =
        // 4, day 1 + 14 = 15.
        sample.year = 2020 + day / 20;
        sample.month = 1 + day % 20 / 2;
        sample.day = 1 + (day % 2) * 14;
        const int kind = percent(random);
        // Values 0 to 9 of 0 to 99 make about one sample in ten a censored "<10" with count 10;
        // the rest draw a whole number from the long-tailed distribution. Their text is "42"
        // whatever the count, so text and count need not agree here.
        sample.count = kind < 10 ? 10.0 : std::floor(count(random));
        sample.lessThan = kind < 10;
        sample.countText = std::string_view{kind < 10 ? "<10" : "42"};
    }
    return samples;
}

struct Sites {
    std::vector<kelpwise::MacSample> samples = makeSamples();
    std::vector<kelpwise::TableSite> sites;
    // Member initialisers run before this body, so the samples are complete and their storage is
    // settled when the sites are pointed at it. Site 3 gets samples 300 to 399.
    Sites() {
        sites.resize(kSites);
        for (std::size_t i = 0; i < sites.size(); ++i) {
            sites[i].name = "Beach " + std::to_string(i);
            sites[i].samples = {samples.data() + i * kSamplesASite, kSamplesASite};
        }
    }
};

// Built on the first call and shared by both benchmarks, which make that call before their timed
// loops.
const Sites& sites() {
    static const Sites kTable;
    return kTable;
}

void BM_GradeTwentyThousandSites(benchmark::State& state) {
    const Sites& table = sites();
    kelpwise::SilentMessages messages;
    for (auto _ : state) {
        int graded = 0;
        for (const kelpwise::TableSite& site : table.sites) {
            // A new assessment for each site keeps one site's samples and grade from reaching the
            // next; making it is part of the time measured.
            kelpwise::MacAssessment mac{kelpwise::Environment::Freshwater};
            graded += kelpwise::importTableSite(mac, site, "table.csv", messages).result;
            benchmark::DoNotOptimize(mac.hazenPercentile);
        }
        benchmark::DoNotOptimize(graded);
    }
    // Counts sites, not samples, so the reported rate is sites per second.
    state.SetItemsProcessed(state.iterations() * kSites);
}

// The rows of the graded sites, as the grader holds them.
std::vector<kelpwise::GradeResult> gradedRows() {
    std::vector<kelpwise::GradeResult> rows;
    kelpwise::SilentMessages messages;
    for (const kelpwise::TableSite& site : sites().sites) {
        kelpwise::MacAssessment mac{kelpwise::Environment::Freshwater};
        (void)kelpwise::importTableSite(mac, site, "table.csv", messages);
        kelpwise::GradeResult row;
        row.file = "/tmp/kelpwise-whole-commands/table-2M.csv";
        row.environment = kelpwise::Environment::Freshwater;
        row.tableSite = true;
        row.graded = mac.grade != kelpwise::MacGrade::None;
        row.site = site.name;
        row.latestSeason = mac.latestSeason;
        // The total row gives the sample size of the whole data set, while the loop below takes
        // the season sizes from the rows at the start of the same table.
        row.samples = mac.annualRows[kelpwise::kTotalRowIndex].sampleSize;
        for (std::size_t i = 0; i < row.seasonSamples.size(); ++i) {
            row.seasonSamples[i] = mac.annualRows[i].sampleSize;
        }
        row.hazenPercentile = mac.hazenPercentile;
        row.grade = kelpwise::gradeText(mac.grade);
        row.dataSetExtent = kelpwise::dataSetKindText(mac.dataSetKind);
        row.certainty = mac.certainty;
        rows.push_back(std::move(row));
    }
    return rows;
}

void BM_CsvOfTwentyThousandRows(benchmark::State& state) {
    // Grading happens once, ahead of the loop, so only the making of the csv text is timed.
    const std::vector<kelpwise::GradeResult> rows = gradedRows();
    for (auto _ : state) {
        const kelpwise::OutputText text =
            kelpwise::gradeRowsText(kelpwise::OutputFormat::Csv, rows);
        benchmark::DoNotOptimize(text.view().data());
    }
    state.SetItemsProcessed(state.iterations() * kSites);
}

BENCHMARK(BM_GradeTwentyThousandSites)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CsvOfTwentyThousandRows)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
