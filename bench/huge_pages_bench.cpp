// Times filling the sample store of a 1,000,000-line import (reserved as the import does, from
// an 18.2 MB file's size), with and without asking for transparent huge pages for that one
// block. Where the kernel gives huge pages only on request ("madvise" mode), the difference is
// the cost of faulting the store in 4 KiB at a time.
#include <benchmark/benchmark.h>
#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "mac/data_lines.h"
#include "mac/mac_sample.h"

namespace {

constexpr std::size_t kSamples = 1'000'000;
constexpr std::size_t kFileBytes = 18'200'000;

// Advises the whole 4 KiB pages of the block; the kernel backs the 2 MiB-aligned parts with huge
// pages. A failed advice changes nothing but the speed.
void adviseHugePages(const void* block, std::size_t bytes) {
    constexpr std::uintptr_t kPage = 4096;
    const auto first = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t begin = (first + kPage - 1) & ~(kPage - 1);
    const std::uintptr_t end = (first + bytes) & ~(kPage - 1);
    if (end > begin) {
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
    }
}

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
        samples.reserve(kFileBytes / kelpwise::kShortestDataLine + 1);
        if (huge) {
            adviseHugePages(samples.data(), samples.capacity() * sizeof(kelpwise::MacSample));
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
