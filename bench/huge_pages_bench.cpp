// Times filling the sample store of a 1,000,000-line import (reserved as the import does, from
// an 18.2 MB file's size), with and without asking for transparent huge pages for that one
// block. Where the kernel gives huge pages only on request ("madvise" mode), the difference is
// the cost of faulting the store in 4 KiB at a time.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/huge_pages.h"
#include "mac/data_file_chunks.h"
#include "table/mac_sample.h"

namespace {

constexpr std::size_t kSamples = 1'000'000;
constexpr std::size_t kFileBytes = 18'200'000;
// The import reserves one sample for every 15 bytes, the shortest data line with its end.
constexpr std::size_t kShortestDataLine = 15;

void BM_FillSampleStore(benchmark::State& state) {
    const bool huge = state.range(0) != 0;
    kelpwise::MacSample sample;
    sample.count = 10.0;
    sample.year = 2020;
    sample.month = 6;
    sample.day = 1;
    for (auto _ : state) {
        // A fresh block each time, as each import of a new data set has: glibc maps a block
        // this large on its own and unmaps it when it is freed.
        std::vector<kelpwise::MacSample> samples;
        samples.reserve(kFileBytes / kShortestDataLine + 1);
        if (huge) {
            kelpwise::adviseHugePages(samples.data(),
                                      samples.capacity() * sizeof(kelpwise::MacSample));
        }
        for (std::size_t i = 0; i < kSamples; ++i) {
            samples.push_back(sample);
        }
        benchmark::DoNotOptimize(samples.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(kSamples * sizeof(kelpwise::MacSample)));
}
BENCHMARK(BM_FillSampleStore)->ArgName("huge_pages")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
