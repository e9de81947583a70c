// Times reading and grading a generated sample table of 2,000,000 rows and 20,000 sites against
// reading the same file's lines with the line reader alone, and reports the ratio of the two
// and the peak memory of one reading and grading; for the sites' rows interleaved, and grouped
// site by site. Then three hostile tables of 200 MB, each read by the table reader beside its
// lines read by the line reader: a quote opened in a row and never closed, a closed quoted
// entry of 200 MB with line ends, a closed one of 15 MiB (within a row's limit) before 185 MB of
// rows, a quote opened in the header and never closed. Each byte is read a few times at most,
// so each takes well under a second.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>

#include "common/silent_messages.h"
#include "common/task_threads.h"
#include "common/text_file.h"
#include "mac/mac_assessment.h"
#include "mac/mac_calculation.h"
#include "table/sample_table.h"

namespace {

constexpr int kSites = 20'000;
constexpr int kRowsPerSite = 100;  // 2,000,000 rows

// Sampling days over five seasons, every site sampled on each. Interleaved: day by day, the
// sites in a random order each day, as a database export of all sites sorted by date gives
// them (no two rows of a site follow each other). Grouped: site by site, each site's days in
// order, as an export sorted by site gives them.
enum class Layout { Interleaved, Grouped };

std::string writeTable(Layout layout) {
    const std::string name =
        (std::filesystem::temp_directory_path() / (layout == Layout::Interleaved
                                                       ? "kelpwise-bench-table-2M.csv"
                                                       : "kelpwise-bench-table-2M-grouped.csv"))
            .string();
    std::mt19937 random{11};
    std::lognormal_distribution<double> count{4.0, 1.5};
    std::uniform_int_distribution<int> percent{0, 99};
    std::vector<int> order(kSites);
    for (int i = 0; i < kSites; ++i) {
        order[static_cast<std::size_t>(i)] = i;
    }
    std::ofstream out(name, std::ios::binary);
    out << "\xEF\xBB\xBFSite,Sample Date,E. coli (MPN/100 mL),Method,Depth\r\n";
    char line[160];
    const auto writeRow = [&](int site, int day) {
        const int year = 2020 + day / 20;
        const int month = 1 + day % 20 / 2;
        const int dayOfMonth = 1 + (day % 2) * 14;
        const long value = static_cast<long>(count(random));
        const int kind = percent(random);
        char countText[32];
        if (kind < 10) {
            std::snprintf(countText, sizeof countText, "<10");
        } else if (kind < 12) {
            std::snprintf(countText, sizeof countText, ">2419.6");
        } else if (kind < 30) {
            std::snprintf(countText, sizeof countText, "%ld.%d", value, kind % 10);
        } else {
            std::snprintf(countText, sizeof countText, "%ld", value);
        }
        // One name in ten is quoted for the comma it holds.
        const int written =
            site % 10 == 0
                ? std::snprintf(line, sizeof line,
                                "\"Beach %05d, North\",%04d-%02d-%02dT10:%02d,%s,A,S\r\n", site,
                                year, month, dayOfMonth, site % 60, countText)
                : std::snprintf(line, sizeof line, "Beach %05d,%04d-%02d-%02dT10:%02d,%s,A,S\r\n",
                                site, year, month, dayOfMonth, site % 60, countText);
        out.write(line, written);
    };
    if (layout == Layout::Interleaved) {
        for (int day = 0; day < kRowsPerSite; ++day) {
            std::shuffle(order.begin(), order.end(), random);
            for (const int site : order) {
                writeRow(site, day);
            }
        }
    } else {
        std::shuffle(order.begin(), order.end(), random);
        for (const int site : order) {
            for (int day = 0; day < kRowsPerSite; ++day) {
                writeRow(site, day);
            }
        }
    }
    return name;
}

const std::string& tableFile() {
    static const std::string kName = writeTable(Layout::Interleaved);
    return kName;
}

const std::string& groupedTableFile() {
    static const std::string kName = writeTable(Layout::Grouped);
    return kName;
}

long peakResidentKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Grades one site as the import grades one data file, in `mac`.
bool grade(const kelpwise::TableSite& site, kelpwise::MacAssessment& mac,
           kelpwise::Messages& messages) {
    mac.samples.assign(site.samples.begin(), site.samples.end());
    mac.latestSeason = 0;
    for (const kelpwise::MacSample& sample : mac.samples) {
        mac.latestSeason =
            std::max(mac.latestSeason, kelpwise::seasonOf(sample.year, sample.month));
    }
    mac.resetAnnualRows();
    kelpwise::buildAnnualTable(mac);
    return kelpwise::calculateMac(mac, messages);
}

// Reads the file block by block, then grades every site, the sites shared out over as many
// threads as the reading used.
int readAndGrade(const std::string& name) {
    const kelpwise::TableReadResult read = kelpwise::readSampleTableFile(name, "unused");
    constexpr unsigned kThreads = 16;
    std::atomic<int> graded = 0;
    std::atomic<std::size_t> nextSite = 0;
    {
        kelpwise::TaskThreads threads{kThreads};
        for (unsigned t = 0; t < kThreads; ++t) {
            threads.run([&] {
                kelpwise::SilentMessages messages;
                kelpwise::MacAssessment mac{kelpwise::Environment::Freshwater};
                constexpr std::size_t kSitesATurn = 64;
                for (std::size_t first = nextSite.fetch_add(kSitesATurn); first < read.sites.size();
                     first = nextSite.fetch_add(kSitesATurn)) {
                    const std::size_t last = std::min(first + kSitesATurn, read.sites.size());
                    for (std::size_t i = first; i < last; ++i) {
                        graded += grade(read.sites[i], mac, messages) ? 1 : 0;
                    }
                }
            });
        }
    }
    return graded;
}

void readAndGradeBenchmark(benchmark::State& state, const std::string& name) {
    int graded = 0;
    for (auto _ : state) {
        graded = readAndGrade(name);
        benchmark::DoNotOptimize(graded);
    }
    state.counters["sites graded"] = graded;
}

void lineReaderBenchmark(benchmark::State& state, const std::string& name) {
    for (auto _ : state) {
        std::optional<kelpwise::LineReader> reader = kelpwise::LineReader::open(name);
        std::string_view line;
        std::size_t lines = 0;
        while (reader->readLine(line)) {
            benchmark::DoNotOptimize(line.data());
            ++lines;
        }
        benchmark::DoNotOptimize(lines);
    }
}

void BM_ReadAndGradeTable(benchmark::State& state) {
    readAndGradeBenchmark(state, tableFile());
}

void BM_LineReaderAlone(benchmark::State& state) {
    lineReaderBenchmark(state, tableFile());
}

void BM_ReadAndGradeGroupedTable(benchmark::State& state) {
    readAndGradeBenchmark(state, groupedTableFile());
}

void BM_LineReaderAloneGrouped(benchmark::State& state) {
    lineReaderBenchmark(state, groupedTableFile());
}

// ---- Hostile tables ----

enum class Hostile { OpenQuoteInARow, LongQuotedEntry, OpenQuoteInTheHeader, EntryWithinTheLimit };

constexpr std::size_t kHostileBytes = std::size_t{200} << 20;

std::string writeHostile(Hostile kind, const char* name) {
    const std::string path = (std::filesystem::temp_directory_path() / name).string();
    std::ofstream out(path, std::ios::binary);
    out << (kind == Hostile::OpenQuoteInTheHeader ? "Site,\"Sample Date,E. coli\r\n"
                                                  : "Site,Sample Date,E. coli\r\n");
    const std::string row = "Beach 00001,2024-06-01T10:00,52\r\n";
    for (int i = 0; i < 1000; ++i) {
        out << row;
    }
    if (kind == Hostile::OpenQuoteInARow) {
        out << "Beach 00002,\"2024-06-02,10\r\n";
    } else if (kind == Hostile::LongQuotedEntry) {
        out << "\"Beach";
    } else if (kind == Hostile::EntryWithinTheLimit) {
        // A closed quoted site name of 15 MiB with line ends, then rows: all of it is read.
        out << "\"Beach";
        const std::string line = std::string(78, 'x') + "\r\n";
        for (std::size_t written = 0; written < (std::size_t{15} << 20); written += line.size()) {
            out << line;
        }
        out << "\",2024-06-03,20\r\n";
    }
    // Rows, or in the long entry lines of its text, to 200 MB.
    const std::string filler =
        kind == Hostile::LongQuotedEntry ? std::string(78, 'x') + "\r\n" : row;
    std::string block;
    while (block.size() < (std::size_t{1} << 20)) {
        block += filler;
    }
    for (std::size_t written = 0; written < kHostileBytes; written += block.size()) {
        out << block;
    }
    if (kind == Hostile::LongQuotedEntry) {
        out << "\",2024-06-03,20\r\n" << row;
    }
    return path;
}

const std::string& hostileFile(Hostile kind) {
    static const std::array<std::string, 4> kNames{
        writeHostile(Hostile::OpenQuoteInARow, "kelpwise-bench-open-quote-row.csv"),
        writeHostile(Hostile::LongQuotedEntry, "kelpwise-bench-long-quoted-entry.csv"),
        writeHostile(Hostile::OpenQuoteInTheHeader, "kelpwise-bench-open-quote-header.csv"),
        writeHostile(Hostile::EntryWithinTheLimit, "kelpwise-bench-entry-within-limit.csv")};
    return kNames.at(static_cast<std::size_t>(kind));
}

// The table reader on a hostile table: what it says, as the benchmark's label.
void hostileTableBenchmark(benchmark::State& state, Hostile kind) {
    const std::string& name = hostileFile(kind);
    std::string said;
    for (auto _ : state) {
        const kelpwise::TableReadResult read = kelpwise::readSampleTableFile(name, "unused");
        said = read.error ? read.error->text.substr(0, 60) : "no error";
        benchmark::DoNotOptimize(read.sites.data());
    }
    state.SetLabel(said);
}

void BM_HostileOpenQuoteInARow(benchmark::State& state) {
    hostileTableBenchmark(state, Hostile::OpenQuoteInARow);
}
void BM_LineReaderOpenQuoteInARow(benchmark::State& state) {
    lineReaderBenchmark(state, hostileFile(Hostile::OpenQuoteInARow));
}
void BM_HostileLongQuotedEntry(benchmark::State& state) {
    hostileTableBenchmark(state, Hostile::LongQuotedEntry);
}
void BM_LineReaderLongQuotedEntry(benchmark::State& state) {
    lineReaderBenchmark(state, hostileFile(Hostile::LongQuotedEntry));
}
void BM_HostileEntryWithinTheLimit(benchmark::State& state) {
    hostileTableBenchmark(state, Hostile::EntryWithinTheLimit);
}
void BM_LineReaderEntryWithinTheLimit(benchmark::State& state) {
    lineReaderBenchmark(state, hostileFile(Hostile::EntryWithinTheLimit));
}
void BM_HostileOpenQuoteInTheHeader(benchmark::State& state) {
    hostileTableBenchmark(state, Hostile::OpenQuoteInTheHeader);
}
void BM_LineReaderOpenQuoteInTheHeader(benchmark::State& state) {
    lineReaderBenchmark(state, hostileFile(Hostile::OpenQuoteInTheHeader));
}

BENCHMARK(BM_ReadAndGradeTable)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LineReaderAlone)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadAndGradeGroupedTable)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LineReaderAloneGrouped)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HostileOpenQuoteInARow)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LineReaderOpenQuoteInARow)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HostileLongQuotedEntry)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LineReaderLongQuotedEntry)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HostileEntryWithinTheLimit)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LineReaderEntryWithinTheLimit)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HostileOpenQuoteInTheHeader)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LineReaderOpenQuoteInTheHeader)->Unit(benchmark::kMillisecond)->UseRealTime();

// The usual console output and, at the end, the ratio of each table's reading and grading to
// the reading of its lines: of the medians when the benchmarks are repeated, else of the
// single runs.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Iteration || median) {
                Seconds& seconds = seconds_[run.run_name.function_name];
                if (median || !seconds.median) {
                    seconds.value = run.GetAdjustedRealTime();
                    seconds.median = median;
                }
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        report("BM_ReadAndGradeTable", "BM_LineReaderAlone", "interleaved");
        report("BM_ReadAndGradeGroupedTable", "BM_LineReaderAloneGrouped", "grouped");
    }

private:
    struct Seconds {
        double value = 0;
        bool median = false;
    };
    void report(const std::string& table, const std::string& lines, const char* layout) {
        const auto tableTime = seconds_.find(table);
        const auto linesTime = seconds_.find(lines);
        if (tableTime != seconds_.end() && linesTime != seconds_.end() &&
            linesTime->second.value > 0) {
            std::printf("%s: reading and grading the table takes %.2f times reading its lines%s\n",
                        layout, tableTime->second.value / linesTime->second.value,
                        tableTime->second.median ? " (medians)" : "");
        }
    }

    std::map<std::string, Seconds> seconds_;
};

// The memory one reading needs: the peak of a reading and grading in a process of its own,
// which has done nothing else, against the size of the file.
void reportPeakMemory(const std::string& name, const char* layout) {
    std::fflush(stdout);
    const pid_t child = fork();
    if (child != 0) {
        int status = 0;
        waitpid(child, &status, 0);
        return;
    }
    const long before = peakResidentKilobytes();
    const int graded = readAndGrade(name);
    const double fileMegabytes = static_cast<double>(std::filesystem::file_size(name)) / 1e6;
    const double peakMegabytes = static_cast<double>(peakResidentKilobytes() - before) / 1e3;
    std::printf("%s: file %.1f MB, %d sites graded, peak memory %.1f MB (%.1f times the file)\n",
                layout, fileMegabytes, graded, peakMegabytes, peakMegabytes / fileMegabytes);
    std::fflush(stdout);
    _exit(0);
}

}  // namespace

int main(int argc, char** argv) {
    // Both files are written before any process is started to read one.
    reportPeakMemory(tableFile(), "interleaved");
    reportPeakMemory(groupedTableFile(), "grouped");
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
