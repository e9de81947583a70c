// Times importMacData on a generated 1,000,000-line data file against reading the same file's
// lines with the line reader alone, and reports the peak memory of the import.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "assessment/assessment_app.h"
#include "common/silent_messages.h"
#include "common/text_file.h"

namespace {

constexpr int kLines = 1'000'000;

const std::string& dataFile() {
    static const std::string kName = [] {
        const std::string name =
            (std::filesystem::temp_directory_path() / "kelpwise-bench-1M.csv").string();
        std::mt19937 random{7};
        std::uniform_int_distribution<int> year{2016, 2024};
        std::uniform_int_distribution<int> month{1, 12};
        std::uniform_int_distribution<int> day{1, 28};
        std::lognormal_distribution<double> count{4.0, 1.5};
        std::ofstream out(name, std::ios::binary);
        out << "Generated Beach,,,,,\r\nyear,month,day,count,method,depth\r\n";
        for (int i = 0; i < kLines; ++i) {
            out << year(random) << ',' << month(random) << ',' << day(random) << ','
                << static_cast<long>(count(random)) << ",A,S\r\n";
        }
        return name;
    }();
    return kName;
}

long peakResidentKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void BM_ImportMacData(benchmark::State& state) {
    kelpwise::SilentMessages messages;
    kelpwise::AssessmentApp app;
    kelpwise::SiteAssessment& site = app.freshwaterAssessment;
    site.mac.dataFileName = dataFile();
    // Each run keeps the set before it as the previous one, as the program does.
    for (auto _ : state) {
        benchmark::DoNotOptimize(site.importMacData(kelpwise::MacSource::DataFile, messages));
    }
    state.counters["samples"] = static_cast<double>(site.mac.samples.size());
}

void BM_LineReaderAlone(benchmark::State& state) {
    for (auto _ : state) {
        std::optional<kelpwise::LineReader> reader = kelpwise::LineReader::open(dataFile());
        std::string_view line;
        std::size_t lines = 0;
        while (reader->readLine(line)) {
            benchmark::DoNotOptimize(line.data());
            ++lines;
        }
        benchmark::DoNotOptimize(lines);
    }
}

// One data line and then a line of `state.range(0)` MiB: reading takes time in proportion to
// the bytes, however long the line (up to the limit, 16 MiB, where the reading stops).
void BM_LongLine(benchmark::State& state) {
    const auto mebibytes = static_cast<std::size_t>(state.range(0));
    const std::string name =
        (std::filesystem::temp_directory_path() / "kelpwise-bench-long-line.csv").string();
    {
        std::ofstream out(name, std::ios::binary);
        out << "Long Line\r\n2003,1,1,5,A,S\r\n" << std::string((mebibytes << 20) - 1, '7');
    }
    for (auto _ : state) {
        std::optional<kelpwise::LineReader> reader = kelpwise::LineReader::open(name);
        std::string_view line;
        std::size_t bytes = 0;
        while (reader->readLine(line)) {
            bytes += line.size();
        }
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(mebibytes << 20));
    std::filesystem::remove(name);
}

// Wall-clock time: the import checks large files on several threads.
BENCHMARK(BM_ImportMacData)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LineReaderAlone)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LongLine)->Arg(2)->Arg(4)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond);

// The memory one import needs: the peak of a first import into a new record, before any
// benchmark has run, against the size of the file.
void reportPeakMemory() {
    const std::string& name = dataFile();
    const long before = peakResidentKilobytes();
    {
        kelpwise::SilentMessages messages;
        kelpwise::AssessmentApp app;
        app.freshwaterAssessment.mac.dataFileName = name;
        app.freshwaterAssessment.importMacData(kelpwise::MacSource::DataFile, messages);
    }
    const double fileMegabytes = static_cast<double>(std::filesystem::file_size(name)) / 1e6;
    const double peakMegabytes = static_cast<double>(peakResidentKilobytes() - before) / 1e3;
    std::printf("file %.1f MB, peak memory of one import %.1f MB (%.1f times the file)\n",
                fileMegabytes, peakMegabytes, peakMegabytes / fileMegabytes);
}

}  // namespace

int main(int argc, char** argv) {
    reportPeakMemory();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
