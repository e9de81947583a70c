#include "mac/data_file_chunks.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "common/data_line_starts.h"
#include "common/huge_pages.h"
#include "common/text_file.h"
#include "mac/line_checks.h"
#include "mac/line_field_scan.h"

namespace kelpwise {

namespace {

// Chunks far smaller than a table's: a data line is short and its rule quick, so a chunk is
// parsed while it is still in the cache, and the chunks in flight hold little.
ChunkPlan dataChunkPlan(ChunkPlan plan) {
    constexpr std::size_t kDataChunkBytes = std::size_t{256} << 10;
    if (plan.chunkBytes == 0) {
        plan.chunkBytes = kDataChunkBytes;
    }
    return plan;
}

// The line at `line` as LineReader cuts it: up to its '\n' (or `end`), without it and a '\r'
// before it. `line` moves on to the line after.
std::string_view takeLine(const char*& line, const char* end) {
    const void* const at = std::memchr(line, '\n', static_cast<std::size_t>(end - line));
    const char* const lineEnd = at != nullptr ? static_cast<const char*>(at) : end;
    std::string_view found{line, static_cast<std::size_t>(lineEnd - line)};
    if (!found.empty() && found.back() == '\r') {
        found.remove_suffix(1);
    }
    line = lineEnd + 1;
    return found;
}

// What the exceedance table and the grade need of one season's samples in a chunk.
struct SeasonTally {
    AnnualExceedanceRow row;     // sampleSize, exceedBetween and exceedAbove
    std::vector<double> counts;  // for the percentile, copied out at the merge
};

// What checking a chunk's lines gives: its samples and season tallies and, if it has one, its
// first bad line, which ends it.
struct DataRows {
    std::int64_t lines = 0;  // every line read, skipped ones too: they have dataline numbers
    std::optional<std::size_t> unfinished;  // never: data lines hold no quotes
    std::int64_t unfinishedLine = 0;
    std::vector<MacSample> samples;
    std::array<SeasonTally, kSeasonSlots> seasons;
    int latestSeason = 0;
    std::optional<DataLineFault> fault;
    std::string badLine;
};

// Where the reader's lines come from: its unsplit text, a chunk at a time, copied with the
// padding the line scan may read past a line's end. With one worker a chunk is parsed and
// merged before the next is taken, so the reader's own text serves where the reader holds
// that padding after it.
class ReaderChunks final : public ChunkSource {
public:
    ReaderChunks(LineReader& reader, const ChunkPlan& plan)
        : reader_(reader), chunkBytes_(chunkBytesOf(plan)), alone_(chunkWorkers(plan) == 1) {}
    bool take(Chunk& chunk) override {
        std::string_view text;
        if (!reader_.readWholeLines(text, chunkBytes_)) {
            return false;
        }
        if (alone_ && reader_.readableFrom(text) >= text.size() + LineReader::kPadding) {
            chunk.text = text;
            return true;
        }
        chunk.reserve(text.size() + LineReader::kPadding, 0);
        std::memcpy(chunk.buffer.get(), text.data(), text.size());
        std::memset(chunk.buffer.get() + text.size(), 0, LineReader::kPadding);
        chunk.text = {chunk.buffer.get(), text.size()};
        return true;
    }
    void read(Chunk& /*chunk*/) override {}

private:
    LineReader& reader_;
    std::size_t chunkBytes_;
    bool alone_;
};

class DataFormat {
public:
    using Rows = DataRows;

    DataFormat(DataLinesRead& read, std::vector<MacSample>& samples,
               const MacEnvironment& constants, std::int64_t linesBefore, bool keepSamples = true)
        : read_(read),
          samples_(samples),
          constants_(constants),
          linesBefore_(linesBefore),
          keepSamples_(keepSamples) {}

    // One line and its fields; false when it is bad. Without samples kept, the sample is a
    // local the compiler can leave out but for what the tally needs.
    template <bool keep>
    [[gnu::always_inline]] bool take(std::string_view line, const DataLineFields& fields,
                                     DataRows& rows) const {
        ++rows.lines;
        if (fields.fieldsRead == 0) {
            return true;  // a line without a single field is skipped
        }
        MacSample unkept;
        MacSample& sample = keep ? rows.samples.emplace_back() : unkept;
        rows.fault = checkDataLine<keep>(fields, sample, rows.latestSeason);
        if (rows.fault) {
            if (keep) {
                rows.samples.pop_back();
            }
            rows.badLine = line;
            return false;
        }
        const auto slot =
            static_cast<std::size_t>(seasonOf(sample.year, sample.month) - kFirstSeason);
        SeasonTally& season = rows.seasons[slot];
        countExceedance(season.row, sample.count, constants_);
        season.counts.push_back(sample.count);
        return true;
    }

    // A chunk's lines, on any worker: its text is followed by the padding ReaderChunks adds.
    void parse(std::string_view text, DataRows& rows) const {
        keepSamples_ ? parseLines<true>(text, rows) : parseLines<false>(text, rows);
    }
    // The lines as LineReader cuts them: each up to its '\n', without it and a '\r' before it,
    // the last perhaps without one. A line of the common shape is cut and scanned in one look;
    // any other is cut, then scanned by the general rule.
    template <bool keep>
    [[gnu::flatten]] void parseLines(std::string_view text, DataRows& rows) const {
        const char* const end = text.data() + text.size();
        const char* const readableEnd = end + LineReader::kPadding;
        for (const char* line = text.data(); line < end;) {
            DataLineFields fields;
            const detail::words::CommonLine common =
                detail::words::scanCommonLine(line, static_cast<std::size_t>(end - line), fields);
            std::string_view found{line, common.length};
            if (common.taken != 0) {
                line += common.taken;
            } else {
                found = takeLine(line, end);
                fields = scanDataLine(found, static_cast<std::size_t>(readableEnd - found.data()));
            }
            if (!take<keep>(found, fields, rows)) {
                return;
            }
        }
    }
    static void clear(DataRows& rows) {
        rows.lines = 0;
        rows.samples.clear();
        for (SeasonTally& season : rows.seasons) {
            season.row = {};
            season.counts.clear();
        }
        rows.latestSeason = 0;
        rows.fault.reset();
    }
    // Data lines hold no quotes: no chunk ends inside a record, so these are never asked.
    static std::optional<std::size_t> endOfOpenRecord(std::string_view /*text*/) { return 0; }
    static void recordTooLong(std::int64_t /*line*/) {}
    static void recordUnclosed(std::int64_t /*line*/) {}

    // A chunk's samples and tallies, in file order; nothing after the first bad line counts.
    bool merge(DataRows& rows, std::int64_t /*firstLine*/) {
        samples_.insert(samples_.end(), rows.samples.begin(), rows.samples.end());
        read_.latestSeason = std::max(read_.latestSeason, rows.latestSeason);
        if (rows.fault) {
            read_.lastDataline = linesBefore_ + rows.lines;
            read_.error = describeFault(*rows.fault, rows.badLine, read_.lastDataline, constants_);
            return false;
        }
        linesBefore_ += rows.lines;
        read_.lastDataline = linesBefore_;
        // Seasons more than four before the latest so far can never be graded: their counts
        // are not kept.
        const int oldestKept = read_.latestSeason - (kMacSeasons - 1) - kFirstSeason;
        for (std::size_t slot = 0; slot < kSeasonSlots; ++slot) {
            const SeasonTally& from = rows.seasons[slot];
            SeasonCounts& into = read_.seasons[slot];
            addExceedances(into.row, from.row);
            if (static_cast<int>(slot) < oldestKept) {
                into.parts.clear();
            } else if (!from.counts.empty()) {
                read_.store.add(from.counts, into.parts);
            }
        }
        return true;
    }

private:
    DataLinesRead& read_;
    std::vector<MacSample>& samples_;
    const MacEnvironment& constants_;
    std::int64_t linesBefore_;
    bool keepSamples_;
};

// What a chunk of the lines before the data tells, beside its lines checked as data lines (in
// case the data began in a chunk before): its first line that begins with a valid date, its
// first MAC section heading and the first such line after it, and how many lines it has.
struct SearchRows : DataRows {
    std::string_view text;  // valid until the chunk is merged
    std::int64_t allLines = 0;
    std::optional<std::size_t> dateAt;  // where the line begins in `text`
    bool heading = false;
    std::optional<std::size_t> dateBelowHeadingAt;
    // A data file's chunk whose first date line is not its first line (the first chunk, with
    // the lines above the data) is checked in two: the lines above it here, and from it in
    // `fromDate`.
    bool split = false;
    std::unique_ptr<DataRows> fromDate;
};

// Finds the first data line on the workers and reads on from it: each chunk is searched and,
// as its lines would be data lines if the data began before it, checked as such too (which
// stops at once where they are not). The merge, in file order, finds where the data begin,
// checks that chunk again from there, and from then on takes the chunks' data lines.
class SearchFormat {
public:
    using Rows = SearchRows;

    SearchFormat(DataFormat& data, const DataSearch& search)
        : data_(data), search_(search), belowHeading_(!search.belowHeading) {}

    void parse(std::string_view text, SearchRows& rows) const {
        rows.text = text;
        // Lines before the first one with a field are skipped as data lines too: the chunk's
        // lines are checked as data lines only from there.
        std::optional<std::size_t> fieldsAt;
        std::int64_t linesBeforeFields = 0;
        std::size_t at = 0;
        // Once where the data begin is sure, the rest need not be looked at.
        while (search_.belowHeading ? !rows.dateBelowHeadingAt : !rows.dateAt) {
            at = nextPossibleDataLine(text, at, rows.allLines);
            if (at >= text.size()) {
                break;
            }
            const std::size_t lineAt = at;
            const char* next = text.data() + at;
            const std::string_view line = takeLine(next, text.data() + text.size());
            at = static_cast<std::size_t>(next - text.data());
            ++rows.allLines;
            if (search_.belowHeading && !rows.heading && line == kMacSectionHeading) {
                rows.heading = true;  // the heading itself is no data line
                continue;
            }
            const DataLineFields fields = scanDataLine(line);
            if (fields.fieldsRead == 0) {
                continue;
            }
            if (!fieldsAt) {
                fieldsAt = lineAt;
                linesBeforeFields = rows.allLines - 1;
            }
            if (beginsWithValidDate(fields)) {
                if (!rows.dateAt) {
                    rows.dateAt = lineAt;
                }
                if (rows.heading && !rows.dateBelowHeadingAt) {
                    rows.dateBelowHeadingAt = lineAt;
                }
            }
        }
        rows.lines = fieldsAt ? linesBeforeFields : rows.allLines;
        const std::string_view fromFields = text.substr(fieldsAt.value_or(text.size()));
        // A data file's chunk in two: the lines above its first date line, and the lines from
        // it, which are the data whether or not the data began before.
        rows.split = !search_.belowHeading && rows.dateAt && *rows.dateAt > 0;
        if (!rows.split) {
            data_.parse(fromFields, rows);
            return;
        }
        data_.parse(fromFields.substr(0, *rows.dateAt - *fieldsAt), rows);
        if (!rows.fromDate) {
            rows.fromDate = std::make_unique<DataRows>();
        }
        data_.parse(text.substr(*rows.dateAt), *rows.fromDate);
    }
    static void clear(SearchRows& rows) {
        DataFormat::clear(rows);
        rows.text = {};
        rows.allLines = 0;
        rows.dateAt.reset();
        rows.heading = false;
        rows.dateBelowHeadingAt.reset();
        rows.split = false;
        if (rows.fromDate) {
            DataFormat::clear(*rows.fromDate);
        }
    }
    static std::optional<std::size_t> endOfOpenRecord(std::string_view text) {
        return DataFormat::endOfOpenRecord(text);
    }
    static void recordTooLong(std::int64_t /*line*/) {}
    static void recordUnclosed(std::int64_t /*line*/) {}

    bool merge(SearchRows& rows, std::int64_t firstLine) {
        if (found_) {
            return data_.merge(rows, firstLine) &&
                   (!rows.split || data_.merge(*rows.fromDate, firstLine));
        }
        const std::optional<std::size_t> start =
            belowHeading_ ? rows.dateAt : rows.dateBelowHeadingAt;
        belowHeading_ = belowHeading_ || rows.heading;
        if (!start) {
            linesSearched_ += rows.allLines;
            return true;
        }
        found_ = true;
        if (search_.atStart) {
            search_.atStart();
        }
        if (rows.split && start == rows.dateAt) {
            return data_.merge(*rows.fromDate, 1);
        }
        if (*start == 0) {
            return data_.merge(rows, 1);  // the chunk's lines, checked as data lines already
        }
        const std::string_view text = rows.text.substr(*start);
        DataFormat::clear(rows);
        data_.parse(text, rows);
        return data_.merge(rows, 1);
    }

    [[nodiscard]] bool found() const { return found_; }
    [[nodiscard]] std::int64_t linesSearched() const { return linesSearched_; }

private:
    DataFormat& data_;
    const DataSearch& search_;
    bool belowHeading_;  // whether the lines merged so far lie below the heading (or need none)
    bool found_ = false;
    std::int64_t linesSearched_ = 0;
};

}  // namespace

void CountStore::add(std::span<const double> counts, std::vector<std::span<const double>>& parts) {
    // The first block is small, for the many files of a few thousand lines, and asks for
    // nothing (advice is a system call that holds up the other threads' page faults); the
    // next ones are huge pages, aligned to their size.
    constexpr std::size_t kFirstBlockBytes = std::size_t{32} << 10;
    constexpr std::size_t kHugePage = std::size_t{2} << 20;
    while (!counts.empty()) {
        if (free_ == 0 || blocks_.empty() || blocks_.back().use_count() > 1) {
            const bool huge = !blocks_.empty();
            const std::size_t bytes = huge ? kHugePage : kFirstBlockBytes;
            const std::align_val_t alignment{huge ? kHugePage : alignof(std::max_align_t)};
            blocks_.reserve(blocks_.size() + 1);
            auto* const block = static_cast<double*>(::operator new(bytes, alignment));
            blocks_.emplace_back(
                block, [alignment](double* stored) { ::operator delete(stored, alignment); });
            if (huge) {
                adviseHugePages(block, bytes);
            }
            blockBytes_ = bytes;
            free_ = bytes / sizeof(double);
        }
        const std::size_t taken = std::min(free_, counts.size());
        double* const into = blocks_.back().get() + (blockBytes_ / sizeof(double) - free_);
        std::copy_n(counts.begin(), taken, into);
        parts.emplace_back(into, taken);
        free_ -= taken;
        counts = counts.subspan(taken);
    }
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

namespace {

FoundDataLines findIn(ChunkSource& chunks, const MacEnvironment& constants,
                      std::vector<MacSample>& samples, const DataSearch& search,
                      const ChunkPlan& dataPlan) {
    FoundDataLines found;
    DataFormat data{found.read, samples, constants, 0, search.keepSamples};
    SearchFormat format{data, search};
    const ChunksEnd end = readChunks(chunks, format, 1, dataPlan, SIZE_MAX);
    found.found = format.found();
    found.linesSearched = format.linesSearched();
    found.stop = end.stop;
    found.readError = end.readError;
    return found;
}

}  // namespace

FoundDataLines findDataChunks(LineReader& reader, const MacEnvironment& constants,
                              std::vector<MacSample>& samples, const DataSearch& search,
                              const ChunkPlan& plan) {
    const ChunkPlan dataPlan = dataChunkPlan(plan);
    ReaderChunks chunks{reader, dataPlan};
    FoundDataLines found = findIn(chunks, constants, samples, search, dataPlan);
    if (reader.failed()) {
        found.stop = reader.stop();
        found.readError = reader.readError();
    }
    return found;
}

FoundDataLines findDataChunks(int file, std::uint64_t from, std::uint64_t size,
                              std::size_t lineLimit, const MacEnvironment& constants,
                              std::vector<MacSample>& samples, const DataSearch& search,
                              const ChunkPlan& plan) {
    const ChunkPlan dataPlan = dataChunkPlan(plan);
    FileChunks chunks{file, from, size, chunkBytesOf(dataPlan), lineLimit};
    return findIn(chunks, constants, samples, search, dataPlan);
}

DataLinesRead readDataChunks(LineReader& reader, std::string_view firstLine,
                             const MacEnvironment& constants, std::vector<MacSample>& samples,
                             const ChunkPlan& plan, std::int64_t firstDataline) {
    DataLinesRead read;
    DataFormat format{read, samples, constants, firstDataline - 1};
    // The first data line, found by the import, is checked here before the rest is cut up.
    DataRows first;
    format.take<true>(firstLine, scanDataLine(firstLine, reader.readableFrom(firstLine)), first);
    if (!format.merge(first, 1)) {
        return read;
    }
    const ChunkPlan dataPlan = dataChunkPlan(plan);
    ReaderChunks chunks{reader, dataPlan};
    readChunks(chunks, format, 1, dataPlan, SIZE_MAX);
    return read;
}

}  // namespace kelpwise
