#include "mac/run_reading.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <exception>
#include <memory>
#include <thread>
#include <utility>

#include "common/ordered_runs.h"
#include "common/task_threads.h"
#include "common/text_file.h"
#include "mac/line_checks.h"
#include "mac/line_field_scan.h"

namespace kelpwise {

namespace {

// What the exceedance table and the grade need of one season's samples in a run of lines.
struct SeasonTally {
    AnnualExceedanceRow row;     // sampleSize, exceedBetween and exceedAbove
    std::vector<double> counts;  // for the percentile
};
using SeasonTallies = std::array<SeasonTally, kSeasonSlots>;

// A run of whole lines checked on its own: its samples and tallies and, if it has one, its
// first bad line, which ends it. Runs are used again and again, so that their storage is not
// allocated and faulted in anew for every few thousand lines.
struct Run {
    std::string text;  // a copy of the lines for another thread, then kPadding bytes
    std::vector<MacSample> samples;
    SeasonTallies seasons;
    std::int64_t lines = 0;  // every line read, skipped ones too: they have dataline numbers
    int latestSeason = 0;
    std::optional<DataLineFault> fault;
    std::string badLine;
    std::exception_ptr failure;  // checking it threw

    void clear() {
        samples.clear();
        for (SeasonTally& season : seasons) {
            season.row = {};
            season.counts.clear();
        }
        lines = 0;
        latestSeason = 0;
        fault.reset();
        failure = nullptr;
    }

    void copyText(std::string_view whole) {
        text.assign(whole);
        text.append(LineReader::kPadding, '\0');
    }

    // Takes one line; false when it is bad.
    bool take(std::string_view line, std::size_t readable, const MacEnvironment& constants) {
        ++lines;
        const DataLineFields fields = scanDataLine(line, readable);
        if (fields.fieldsRead == 0) {
            return true;  // a line without a single field is skipped
        }
        MacSample& sample = samples.emplace_back();
        fault = checkDataLine(fields, sample, latestSeason);
        if (fault) {
            samples.pop_back();
            badLine = line;
            return false;
        }
        const auto slot =
            static_cast<std::size_t>(seasonOf(sample.year, sample.month) - kFirstSeason);
        SeasonTally& season = seasons[slot];
        countExceedance(season.row, sample.count, constants);
        season.counts.push_back(sample.count);
        return true;
    }

    void check(std::string_view whole, std::size_t readableAfter, const MacEnvironment& constants) {
        try {
            LineReader reader{whole, readableAfter};
            std::string_view line;
            while (reader.readLine(line) && take(line, reader.readableFrom(line), constants)) {
            }
        } catch (...) {
            failure = std::current_exception();  // the merge reports it, in order
        }
    }

    void checkCopiedText(const MacEnvironment& constants) {
        check(std::string_view{text}.substr(0, text.size() - LineReader::kPadding),
              LineReader::kPadding, constants);
    }
};

using RunPointer = std::unique_ptr<Run>;

// Merges checked runs, in file order, into what the reading has found. Nothing after the
// first bad line (or failure) counts.
class DataRunMerge {
public:
    DataRunMerge(DataLinesRead& read, std::vector<MacSample>& samples,
                 const MacEnvironment& constants, std::int64_t linesBefore)
        : read_(read), samples_(samples), constants_(constants), linesBefore_(linesBefore) {}

    bool merge(Run& run) {
        if (run.failure) {
            std::rethrow_exception(run.failure);
        }
        samples_.insert(samples_.end(), run.samples.begin(), run.samples.end());
        read_.latestSeason = std::max(read_.latestSeason, run.latestSeason);
        if (run.fault) {
            read_.lastDataline = linesBefore_ + run.lines;
            read_.error = describeFault(*run.fault, run.badLine, read_.lastDataline, constants_);
            return false;
        }
        linesBefore_ += run.lines;
        read_.lastDataline = linesBefore_;
        // Seasons more than four before the latest so far can never be graded: their
        // counts are not kept. The others' are taken over, not copied.
        const int oldestKept = read_.latestSeason - (kMacSeasons - 1) - kFirstSeason;
        for (std::size_t slot = 0; slot < kSeasonSlots; ++slot) {
            SeasonTally& from = run.seasons[slot];
            SeasonCounts& into = read_.seasons[slot];
            addExceedances(into.row, from.row);
            if (static_cast<int>(slot) < oldestKept) {
                into.parts.clear();
            } else if (!from.counts.empty()) {
                into.parts.push_back(std::move(from.counts));
                from.counts = {};
            }
        }
        return true;
    }

    static void recycle(Run& run) noexcept { run.clear(); }

private:
    DataLinesRead& read_;
    std::vector<MacSample>& samples_;
    const MacEnvironment& constants_;
    std::int64_t linesBefore_;
};

// As many checking threads as processors: the reading thread mostly waits, and on two or
// four processors one thread more than there are free beats one fewer. The cap keeps the
// runs out, and the memory they take, small.
unsigned defaultThreads() {
    constexpr unsigned kMostThreads = 16;
    return std::clamp(usableProcessors(), 1U, kMostThreads);
}

}  // namespace

DataLinesRead readDataLines(LineReader& reader, std::string_view firstLine,
                            const MacEnvironment& constants, std::vector<MacSample>& samples,
                            const DataLinePlan& plan) {
    const unsigned threads = plan.threads != 0 ? plan.threads : defaultThreads();
    DataLinesRead read;
    // One run a thread, one being filled, one merging: more would only take memory.
    DataRunMerge merger{read, samples, constants, plan.firstDataline - 1};
    OrderedRuns<Run, DataRunMerge> merge{merger, std::size_t{threads} + 2};
    std::size_t index = 0;

    RunPointer first = merge.takeRun();
    first->take(firstLine, reader.readableFrom(firstLine), constants);
    merge.handIn(index++, std::move(first));

    std::string_view text;
    if (threads == 1) {
        // Everything on this thread, each run checked where the reader holds it.
        while (!merge.stopped() && reader.readWholeLines(text, plan.runBytes)) {
            RunPointer run = merge.takeRun();
            run->check(text, reader.readableFrom(text) - text.size(), constants);
            merge.handIn(index++, std::move(run));
        }
        merge.finish();
        return read;
    }

    // Every run but the last goes to a checking thread; the last is checked here, so a small
    // file starts no thread at all.
    TaskThreads checking{threads};
    const auto start = [&](RunPointer run) {
        Run* const checked = run.get();
        checking.run([&merge, &constants, checked, at = index] {
            checked->checkCopiedText(constants);
            merge.handIn(at, RunPointer{checked});
        });
        static_cast<void>(run.release());  // given: the merge owns it now
        ++index;
    };
    RunPointer pending;
    while (!merge.stopped() && reader.readWholeLines(text, plan.runBytes)) {
        if (pending) {
            start(std::move(pending));
        }
        pending = merge.takeRun();
        pending->copyText(text);
    }
    if (pending) {
        if (!merge.stopped()) {
            pending->checkCopiedText(constants);
        }
        merge.handIn(index++, std::move(pending));
    }
    merge.finish();
    return read;
}

SeasonWindow DataLinesRead::window() const {
    SeasonWindow result;
    for (std::size_t i = 0; i < result.rows.size(); ++i) {
        // Row i is season latestSeason - i; a season beyond the tallies has no samples.
        const std::int64_t slot =
            std::int64_t{latestSeason} - static_cast<std::int64_t>(i) - kFirstSeason;
        if (slot >= 0 && slot < static_cast<std::int64_t>(kSeasonSlots)) {
            const SeasonCounts& season = seasons[static_cast<std::size_t>(slot)];
            result.rows[i] = season.row;
            result.counts.insert(result.counts.end(), season.parts.begin(), season.parts.end());
        }
    }
    return result;
}

}  // namespace kelpwise
