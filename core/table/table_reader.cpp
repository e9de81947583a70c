#include "table/table_reader.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "common/data_line_starts.h"
#include "common/huge_pages.h"
#include "common/opened_input.h"
#include "common/task_threads.h"
#include "common/text_encoding.h"
#include "common/text_file.h"
#include "table/csv_records.h"
#include "table/site_names.h"
#include "table/table_header.h"

namespace kelpwise {

namespace {

constexpr std::uint32_t kNone = UINT32_MAX;

// ---- One chunk's rows, parsed by a worker ----

// A site's rows in one chunk: kept by the table, after the merge, as where in the chunk's
// samples (grouped by site) the site's are.
struct ChunkSite {
    std::uint32_t name = 0;  // the number of its name among the table's names
    std::uint32_t samples = 0;
};

// What parsing a chunk gives; a worker keeps one from chunk to chunk.
struct ChunkRows {
    std::int64_t lines = 0;
    std::optional<std::size_t> unfinished;  // a record cut inside its quotes by the chunk's end
    std::int64_t unfinishedLine = 0;
    std::optional<RowFault> stop;  // the first row that stops the table; its line in the chunk
    bool mayHoldDataLine = false;  // looked out for: a line of the chunk may begin with a date

    // Each row of a site, in the order of the chunk: where its name is (in the chunk's text,
    // or in `spelled` when it is not there as it is read: unquoted, or joined to its place)
    // and what the row gives. The names are looked up once the chunk is parsed, each a few
    // rows ahead of its use.
    struct Row {
        std::uint64_t hash = 0;
        std::uint32_t at = 0;
        std::uint32_t size = 0;
        bool spelledOut = false;
        RowSkip skip = RowSkip::None;  // a row left out of an export
        std::int32_t fault = -1;       // a bad row: its place in `faults`
    };
    std::vector<Row> rows;
    std::string spelled;
    std::vector<TableSample> samples;  // the good rows', in the order of the file
    std::vector<RowFault> faults;
    std::vector<std::string> otherParameters;  // each once, kListedParameters at most

    // Once the rows are looked up: the chunk's sites in the order of their first good or bad
    // row (rows left out of an export alone make none), the bad rows in order (each one's
    // site's place in `sites`, and its place in `faults`), each sample's place among the
    // sites, and the rows left out with their name's number.
    std::vector<ChunkSite> sites;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> badRows;
    std::vector<std::uint32_t> siteOf;
    std::vector<std::pair<std::uint32_t, RowSkip>> leftOut;
    std::vector<std::uint32_t> siteOfName;  // by the name's number: its place in `sites`
    // The samples again, grouped by site in the order of `sites`, each site's in file order,
    // in room sized to what was read: the table keeps these, the worker the ones above.
    std::vector<TableSample> grouped;
    std::vector<std::uint32_t> placed;  // by site: where its next sample goes in `grouped`

    void clear() {
        lines = 0;
        unfinished.reset();
        stop.reset();
        mayHoldDataLine = false;
        rows.clear();
        spelled.clear();
        samples.clear();
        faults.clear();
        otherParameters.clear();
        sites.clear();
        badRows.clear();
        leftOut.clear();
        grouped.clear();
    }

    void add(std::string_view text, std::string_view name, Row row) {
        if (name.data() >= text.data() && name.data() + name.size() <= text.data() + text.size()) {
            row.at = static_cast<std::uint32_t>(name.data() - text.data());
        } else {
            row.at = static_cast<std::uint32_t>(spelled.size());
            row.spelledOut = true;
            spelled += name;
        }
        row.size = static_cast<std::uint32_t>(name.size());
        row.hash = siteNameHash(name);
        rows.push_back(row);
    }

    // Every row's name found in `table` (asked for a few rows ahead, as a large
    // table's miss the cache) and its row counted to its site; then the samples grouped.
    void group(std::string_view text, SharedSites& table) {
        constexpr std::size_t kAhead = 8;
        SiteCache cache;
        siteOf.resize(samples.size());
        std::size_t sample = 0;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (i + kAhead < rows.size()) {
                table.prefetch(rows[i + kAhead].hash);
            }
            const Row& row = rows[i];
            const std::string_view name =
                (row.spelledOut ? std::string_view{spelled} : text).substr(row.at, row.size);
            const std::uint32_t number = cache.numberOf(name, row.hash, table);
            if (row.skip != RowSkip::None) {
                leftOut.emplace_back(number, row.skip);
                continue;
            }
            const std::uint32_t site = siteNamed(number);
            if (row.fault < 0) {
                siteOf[sample++] = site;
                ++sites[site].samples;
            } else {
                badRows.emplace_back(site, static_cast<std::uint32_t>(row.fault));
            }
        }
        for (const ChunkSite& chunkSite : sites) {
            siteOfName[chunkSite.name] = kNone;  // ready for the next chunk
        }
        // A site's few samples in a chunk are then together when it is graded.
        placed.resize(sites.size());
        std::uint32_t at = 0;
        for (std::size_t site = 0; site < sites.size(); ++site) {
            placed[site] = at;
            at += sites[site].samples;
        }
        grouped.resize(samples.size());
        for (std::size_t i = 0; i < samples.size(); ++i) {
            grouped[placed[siteOf[i]]++] = samples[i];
        }
    }

    std::uint32_t siteNamed(std::uint32_t name) {
        if (name >= siteOfName.size()) {
            siteOfName.resize(std::max<std::size_t>(name + 1, 2 * siteOfName.size()), kNone);
        }
        if (siteOfName[name] == kNone) {
            siteOfName[name] = static_cast<std::uint32_t>(sites.size());
            sites.push_back({.name = name});
        }
        return siteOfName[name];
    }
};

// Adds `parameter` to `listed`, once, up to kListedParameters.
void listParameter(std::vector<std::string>& listed, std::string_view parameter) {
    if (listed.size() < kListedParameters &&
        std::find(listed.begin(), listed.end(), parameter) == listed.end()) {
        listed.emplace_back(parameter);
    }
}

[[nodiscard]] bool isBlankWholeRecord(std::string_view record, char separator) {
    CsvRecords records{record, separator};
    std::vector<std::string_view> fields;
    return records.next(fields) && isBlankRecord(fields);
}

// Whether a line of the record just read may begin with a date: its first, and the lines
// inside its quotes.
[[nodiscard]] bool recordMayHoldDataLine(const CsvRecords& records) {
    std::string_view record = records.record();
    if (record.empty() || mayBeginDataLine(record.front())) {
        return !record.empty();
    }
    if (records.nextLine() - records.recordLine() < 2) {
        return false;  // one line
    }
    if (record.back() == '\n') {
        record.remove_suffix(1);  // the line after the record is the next record's
    }
    return mayHoldDataLine(record.substr(record.find('\n') + 1));
}

// Whether a row's fields (the first of them, when the rest were left out) are the header's: a
// second export pasted below the first.
[[nodiscard]] bool repeatsHeader(std::span<const std::string_view> fields, bool moreLeftOut,
                                 std::span<const std::string> header) {
    if (fields.empty() || header.empty() || fields.front() != header.front() ||
        fields.size() > header.size() || (!moreLeftOut && fields.size() != header.size())) {
        return false;
    }
    return std::equal(fields.begin(), fields.end(), header.begin());
}

// What a site's dates show: the first and last, and their order.
struct SiteDates {
    std::uint32_t earliest = UINT32_MAX;
    std::uint32_t latest = 0;
    bool dayMonthForm = false;  // one at least is written day and month before the year
    bool eitherOrder = true;    // every one so written reads either way

    void add(const TableSample& sample) {
        earliest = std::min(earliest, sample.date);
        latest = std::max(latest, sample.date);
        if ((sample.order & kDayMonthForm) != 0) {
            dayMonthForm = true;
            eitherOrder = eitherOrder && (sample.order & kEitherOrder) != 0;
        }
    }
    void add(const SiteDates& more) {
        earliest = std::min(earliest, more.earliest);
        latest = std::max(latest, more.latest);
        dayMonthForm = dayMonthForm || more.dayMonthForm;
        eitherOrder = eitherOrder && more.eitherOrder;
    }
};

// ---- The table: the row function, and the merge of chunks into sites ----

class TableFormat {
public:
    using Rows = ChunkRows;

    TableFormat(const Header& header, const TableOptions& options, std::string_view fileName,
                std::string_view siteName, unsigned workers, bool lookOutForDataLines)
        : workers_(workers),
          lookOutForDataLines_(lookOutForDataLines),
          header_(header),
          rules_(header.columns, options.monthFirst, options.environment),
          environment_(options.environment),
          fileName_(fileName),
          siteName_(siteName),
          bySite_(header.columns.site.has_value()) {}

    // The rows of one chunk, on any worker.
    void parse(std::string_view text, ChunkRows& rows) const {
        CsvRecords records{text, header_.separator};
        records.dropByteOrderMarks();
        const std::size_t needed = rules_.fieldsNeeded();  // the fields after these are not split
        std::vector<std::string_view> fields;
        RowRead row;
        TableSample sample;
        while (records.next(fields, needed)) {
            if (records.record().size() > kLongestRow) {
                rows.stop = RowFault{RowFaultKind::TooLong, records.recordLine(), {}, false};
                break;
            }
            if (records.unterminatedQuote()) {
                rows.unfinished = static_cast<std::size_t>(records.recordStart() - text.data());
                rows.unfinishedLine = records.recordLine();
                break;
            }
            if (lookOutForDataLines_ && recordMayHoldDataLine(records)) {
                rows.mayHoldDataLine = true;
                break;
            }
            if (isBlankRecord(fields) &&
                (!records.fieldsLeftOut() ||
                 isBlankWholeRecord(records.record(), header_.separator))) {
                continue;
            }
            if (repeatsHeader(fields, records.fieldsLeftOut(), header_.names)) {
                continue;
            }
            if (std::optional<RowFault> bad = rules_.read(fields, sample, row)) {
                bad->line = records.recordLine();
                bad->shortRecord = bySite_ && fields.size() < needed;
                if (!bySite_ || !failsItsSiteOnly(bad->kind) || bad->shortRecord) {
                    rows.stop = std::move(bad);
                    break;
                }
                rows.add(text, row.site, {.fault = static_cast<std::int32_t>(rows.faults.size())});
                rows.faults.push_back(std::move(*bad));
                continue;
            }
            rows.add(text, row.site, {.skip = row.skip});  // "" without a site column
            if (row.skip == RowSkip::None) {
                rows.samples.push_back(sample);
            } else if (row.skip == RowSkip::OtherParameter) {
                listParameter(rows.otherParameters, row.parameter);
            }
        }
        rows.lines = records.nextLine() - 1;
        rows.group(text, names_);
    }
    static void clear(ChunkRows& rows) { rows.clear(); }
    [[nodiscard]] std::optional<std::size_t> endOfOpenRecord(std::string_view text) const {
        return kelpwise::endOfOpenRecord(text, header_.separator);
    }
    void recordTooLong(std::int64_t line) {
        error_ = describeRowFault({RowFaultKind::TooLong, line, {}, false}, fileName_, header_);
    }
    void recordUnclosed(std::int64_t line) {
        if (!error_) {  // else the reading ended before the record
            error_ = describeRowFault({RowFaultKind::UnclosedQuote, line, {}, false}, fileName_,
                                      header_);
        }
    }

    // A chunk's rows into the table's sites, in file order, on one thread at a time.
    bool merge(ChunkRows& rows, std::int64_t firstLine) {
        if (rows.mayHoldDataLine) {
            dataLineMaybe_ = true;
            return false;
        }
        if (rows.stop) {
            RowFault fault = *rows.stop;
            fault.line += firstLine - 1;
            error_ = describeRowFault(fault, fileName_, header_);
            datesDiffer_ = fault.kind == RowFaultKind::DatesDiffer;
            return false;
        }
        // The table's sites in the order they first appear: the merge looks at no more than
        // each chunk site's name, as the rest is counted at the end, on several workers.
        siteOfName_.resize(names_.size(), kNone);
        for (const ChunkSite& chunkSite : rows.sites) {
            std::uint32_t& site = siteOfName_[chunkSite.name];
            if (site == kNone) {
                site = static_cast<std::uint32_t>(siteNames_.size());
                siteNames_.push_back(chunkSite.name);
            }
        }
        for (const auto& [chunkSite, fault] : rows.badRows) {
            const std::uint32_t site = siteOfName_[rows.sites[chunkSite].name];
            if (site >= siteFaults_.size()) {
                siteFaults_.resize(siteNames_.size());
            }
            if (!siteFaults_[site]) {  // earlier chunks, and rows, come first in the file
                siteFaults_[site] = std::move(rows.faults[fault]);
                siteFaults_[site]->line += firstLine - 1;
            }
        }
        if (!rows.leftOut.empty()) {
            leftOut_.resize(names_.size());
        }
        for (const auto& [name, why] : rows.leftOut) {
            ++(why == RowSkip::OtherParameter ? leftOut_[name].otherParameterRows
                                              : leftOut_[name].noResultRows);
        }
        for (const std::string& parameter : rows.otherParameters) {
            listParameter(otherParameters_, parameter);
        }
        if (!rows.grouped.empty()) {  // kept as the worker grouped them: the end finds each site's
            samples_ += rows.grouped.size();
            mostInChunk_ = std::max(mostInChunk_, rows.grouped.size());
            chunks_.push_back(std::move(rows.grouped));
            chunkSites_.push_back(std::move(rows.sites));
        }
        return true;
    }

    // After the last chunk: the table's outcome.
    CompactTable result();
    // Looked out for data lines, every line of the rows was read, and none may begin one.
    [[nodiscard]] bool noDataLine() const {
        return lookOutForDataLines_ && !dataLineMaybe_ && !error_;
    }

private:
    struct LeftOut {  // a name's rows left out of an export
        std::size_t otherParameterRows = 0;
        std::size_t noResultRows = 0;
    };

    mutable SharedSites names_;  // the workers number the sites' names
    const unsigned workers_;
    const bool lookOutForDataLines_;
    const Header& header_;
    const RowRules rules_;
    const Environment environment_;
    const std::string_view fileName_;
    const std::string_view siteName_;
    const bool bySite_;

    // Touched only by the thread merging.
    std::vector<std::uint32_t> siteOfName_;            // by the name's number: its site, or kNone
    std::vector<std::uint32_t> siteNames_;             // by site, in order of first appearance
    std::vector<std::optional<RowFault>> siteFaults_;  // by site, as far as any has one
    std::vector<LeftOut> leftOut_;                     // by the name's number, where there are any
    std::vector<std::vector<TableSample>> chunks_;     // each chunk's samples
    std::vector<std::vector<ChunkSite>> chunkSites_;   // each chunk's, its samples grouped so
    std::size_t samples_ = 0;
    std::size_t mostInChunk_ = 0;
    std::vector<std::string> otherParameters_;
    std::optional<TableMessage> error_;
    bool dataLineMaybe_ = false;
    bool datesDiffer_ = false;  // the error: date columns read as one give two days
};

CompactTable TableFormat::result() {
    CompactTable compact;
    TableReadResult& result = compact.table;
    result.isTable = true;
    result.columns = columnsSeen(header_);
    if (error_) {
        result.error = std::move(error_);
        if (datesDiffer_) {
            std::vector<std::size_t>& dates = result.columns.unclear[1];
            dates.push_back(*header_.columns.date);
            dates.insert(dates.end(), header_.columns.sameDay.begin(),
                         header_.columns.sameDay.end());
            std::sort(dates.begin(), dates.end());
            result.columns.date.reset();
        }
        return compact;
    }
    result.otherParameters = otherParameters_;
    // Sites whose rows were all bad are sites, each with its error; rows all left out are none.
    const bool anyFault =
        std::any_of(siteFaults_.begin(), siteFaults_.end(),
                    [](const std::optional<RowFault>& fault) { return fault.has_value(); });
    if (siteNames_.empty() || (samples_ == 0 && !anyFault)) {
        result.error =
            !otherParameters_.empty()  // every row of another parameter lists it
                ? TableMessage{noIndicatorText(header_, environment_, fileName_, otherParameters_),
                               kNoData}
                : TableMessage{
                      "No samples found in " + std::string{fileName_} + " below its header",
                      kNoData};
        return compact;
    }
    result.sites.resize(siteNames_.size());
    if (!bySite_) {
        result.sites[0].name = siteName_;
    } else {
        const std::vector<std::string_view> names = names_.namesByNumber();
        std::vector<std::string_view> keys(siteNames_.size());
        for (std::size_t i = 0; i < siteNames_.size(); ++i) {
            keys[i] = names[siteNames_[i]];
        }
        // With a place column a site's key holds its place too.
        std::vector<std::string> named = header_.columns.place
                                             ? placedSiteNames(keys)
                                             : std::vector<std::string>(keys.begin(), keys.end());
        for (std::size_t i = 0; i < siteNames_.size(); ++i) {
            result.sites[i].name = std::move(named[i]);
        }
    }
    // Each site's samples found, in file order, and their dates, on workers that each take a
    // run of the chunks: each first counts its run's samples of every site, which tells where
    // in each site's samples its own go, and then places them. A worker's tallies take room
    // for every site, so there are no more of them than samples a site.
    const std::size_t sites = siteNames_.size();
    compact.placeBits = static_cast<unsigned>(std::bit_width(mostInChunk_));
    if (std::bit_width(chunks_.size()) + compact.placeBits > 32) {
        throw std::bad_alloc{};  // more samples than a table's order can tell apart
    }
    compact.order = std::make_unique_for_overwrite<std::uint32_t[]>(samples_);
    const std::size_t runs =
        std::clamp<std::size_t>(std::min(samples_ / sites, chunks_.size()), 1, workers_);
    const auto eachRun = [&](const auto& each) {
        forEachInStretches(runs, static_cast<unsigned>(runs), 1, [&](std::size_t run) {
            for (std::size_t chunk = chunks_.size() * run / runs;
                 chunk < chunks_.size() * (run + 1) / runs; ++chunk) {
                std::size_t at = 0;  // where the chunk's samples of the site begin
                for (const ChunkSite& chunkSite : chunkSites_[chunk]) {
                    each(run, chunk, at, siteOfName_[chunkSite.name], chunkSite.samples);
                    at += chunkSite.samples;
                }
            }
        });
    };
    // Each run's count of each site's samples, then where its next one goes (in 32 bits, as
    // there are fewer samples than `order` can tell apart). Made on the worker that fills it.
    std::vector<std::vector<std::uint32_t>> next(runs);
    eachRun(
        [&](std::size_t run, std::size_t, std::size_t, std::uint32_t site, std::uint32_t samples) {
            if (next[run].empty()) {
                next[run].resize(sites);
            }
            next[run][site] += samples;
        });
    compact.first.resize(sites);
    compact.counts.resize(sites);
    for (std::size_t site = 0, first = 0; site < sites; ++site) {
        compact.first[site] = first;
        for (std::vector<std::uint32_t>& runNext : next) {
            if (!runNext.empty()) {
                first += std::exchange(runNext[site], static_cast<std::uint32_t>(first));
            }
        }
        compact.counts[site] = first - compact.first[site];
    }
    std::vector<std::vector<SiteDates>> runDates(runs);
    eachRun([&](std::size_t run, std::size_t chunk, std::size_t at, std::uint32_t site,
                std::uint32_t samples) {
        std::vector<SiteDates>& dates = runDates[run];
        if (dates.empty()) {
            dates.resize(sites);
        }
        for (std::size_t i = at; i < at + samples; ++i) {
            compact.order[next[run][site]++] =
                static_cast<std::uint32_t>(chunk << compact.placeBits | i);
            dates[site].add(chunks_[chunk][i]);
        }
    });
    std::vector<std::vector<ChunkSite>>{}.swap(chunkSites_);
    compact.chunks = std::move(chunks_);
    bool anyDayMonthForm = false;
    bool allEitherOrder = true;
    for (std::size_t i = 0; i < siteNames_.size(); ++i) {
        const std::uint32_t name = siteNames_[i];
        TableSite& into = result.sites[i];
        if (name < leftOut_.size()) {
            into.otherParameterRows = leftOut_[name].otherParameterRows;
            into.noResultRows = leftOut_[name].noResultRows;
        }
        SiteDates dates;
        for (const std::vector<SiteDates>& run : runDates) {
            if (!run.empty()) {
                dates.add(run[i]);
            }
        }
        if (compact.counts[i] > 0) {  // a site may have bad rows only
            into.earliest = TableSample::dayOf(dates.earliest);
            into.latest = TableSample::dayOf(dates.latest);
        }
        if (i < siteFaults_.size() && siteFaults_[i]) {
            into.error = describeRowFault(*siteFaults_[i], fileName_, header_, into.name);
        }
        into.dayMonthAmbiguous = dates.dayMonthForm && dates.eitherOrder;
        anyDayMonthForm = anyDayMonthForm || dates.dayMonthForm;
        allEitherOrder = allEitherOrder && dates.eitherOrder;
    }
    result.dayMonthAmbiguous = anyDayMonthForm && allEitherOrder;
    return compact;
}

// ---- Before the rows: the byte-order mark, blank lines and the header ----

// The header, found in `head` (the first bytes of the file, onto which `more` reads more: the
// whole of what is read so far, or nothing past the end), its `end` where in those bytes the
// rows begin; nothing, and `result` saying why, when the reading ends with the header.
template <typename More>
std::optional<Header> readHeader(std::string_view head, More&& more, std::string_view fileName,
                                 const TableOptions& options, TableReadResult& result) {
    bool ended = false;
    // The byte-order mark and the blank lines before the header, once the mark is looked at.
    std::optional<std::size_t> dropped;
    LeadingBlanks blanks;
    std::size_t triedAt = 0;
    std::optional<Header> header;
    for (;;) {
        if (!dropped && (ended || head.size() >= kUtf8ByteOrderMark.size())) {
            // One mark, at the start of the file; a second one is the header's own text.
            dropped = head.starts_with(kUtf8ByteOrderMark) ? kUtf8ByteOrderMark.size() : 0;
        }
        if (dropped) {
            std::string_view rest = head.substr(*dropped);
            const std::size_t before = rest.size();
            blanks.drop(rest);
            *dropped += before - rest.size();
            if (blanks.tooLong || rest.size() > kLongestRow) {
                if (!blanks.tooLong) {
                    header =
                        findHeader(rest.substr(0, kLongestRow), false, fileName, options, result);
                }
                if (!header && !result.error) {
                    result.error = headerTooLongMessage(fileName);
                    result.faultyHeader = true;
                }
                break;
            }
            // Sought again each time the text has doubled, so that each byte is looked at a
            // few times at most.
            if (ended || (blanks.filled && rest.size() >= 2 * triedAt)) {
                triedAt = rest.size();
                header = findHeader(rest, ended, fileName, options, result);
                if (header || result.error) {
                    break;
                }
            }
        }
        if (ended) {
            break;  // never: a whole text gives a header or a fault
        }
        const std::optional<std::string_view> longer = more();
        ended = !longer;
        head = longer.value_or(head);
    }
    if (!header) {
        return std::nullopt;
    }
    header->rowsLine += blanks.lines;
    if (headerStops(*header, fileName, result)) {
        return std::nullopt;
    }
    header->end += *dropped;
    return header;
}

// A table's chunks: smaller than a data file's, as its rows take more memory parsed than as
// text, and every worker holds one or two at a time.
std::size_t tableChunkBytes(const ChunkPlan& plan) {
    constexpr std::size_t kShared = std::size_t{256} << 10;
    return plan.chunkBytes != 0 || chunkWorkers(plan) == 1 ? chunkBytesOf(plan) : kShared;
}

CompactTable readRows(ChunkSource& chunks, const Header& header, std::string_view fileName,
                      std::string_view siteName, const TableOptions& options, const ChunkPlan& plan,
                      bool lookOutForDataLines = false) {
    TableFormat format{
        header, options, fileName, siteName, chunkWorkers(plan), lookOutForDataLines};
    readChunks(chunks, format, header.rowsLine, plan, kLongestRow);
    if (lookOutForDataLines && !format.noDataLine()) {
        return {};  // no table unless the file is sure to be one
    }
    CompactTable compact = format.result();
    compact.noDataLine = format.noDataLine();
    return compact;
}

}  // namespace

CompactTable readCompactTable(const TableSource& source, const TableOptions& options,
                              const ChunkPlan& plan) {
    CompactTable compact;
    const auto noMore = [] { return std::optional<std::string_view>{}; };
    std::optional<Header> header =
        readHeader(source.text, noMore, source.fileName, options, compact.table);
    if (!header) {
        return compact;
    }
    header->rowsLine += source.firstLine - 1;
    TextChunks chunks{source.text.substr(header->end), tableChunkBytes(plan)};
    return readRows(chunks, *header, source.fileName, source.siteName, options, plan);
}

CompactTable readCompactTableFile(OpenedInput& input, std::string_view siteName,
                                  const TableOptions& options, const ChunkPlan& plan,
                                  bool lookOutForDataLines) {
    const std::string& path = input.name();
    // What was read before a failure is not the table: nothing of it is kept.
    const auto failed = [](std::string message, bool isTable = false) {
        CompactTable failure;
        failure.table.isTable = isTable;
        failure.table.error = TableMessage{std::move(message), "Error"};
        return failure;
    };
    const auto readMessage = [&](int error) {
        return "Error reading MAC data file " + path + ": " + systemErrorText(error);
    };
    if (input.failure()) {
        return failed("Error opening MAC data file " + path + ": " + *input.failure());
    }
    if (!input.regular()) {
        // Read once, and kept: the table is read from memory.
        const std::optional<std::string_view> text = input.wholeText();
        if (!text) {
            return failed(input.heldError() != 0
                              ? readMessage(input.heldError())
                              : "MAC data file " + path + " holds more than " +
                                    std::to_string(kHeldInputLimit >> 20U) +
                                    " MiB, too much to keep in memory and read again as a "
                                    "sample table; save it to a file and name that");
        }
        return readCompactTable({*text, path, siteName}, options, plan);
    }
    // The header from the first bytes, read a chunk's worth more at a time; then the rows, each
    // chunk read by the worker that parses it, up to the size the file had when opened.
    const std::size_t chunkBytes = tableChunkBytes(plan);
    const FileChunks reading{input.descriptor(), 0, input.size(), chunkBytes};
    std::string head;
    bool ended = false;
    const auto more = [&]() -> std::optional<std::string_view> {
        if (ended) {
            return std::nullopt;
        }
        const std::size_t had = head.size();
        head.resize(had + chunkBytes);
        head.resize(had + reading.readAt(head.data() + had, chunkBytes, had, ended));
        return std::string_view{head};
    };
    CompactTable compact;
    if (lookOutForDataLines) {
        // A data file shows a line that may begin with a date soon after its first: it is
        // given up at once, on its first bytes (up to a chunk's), before its lines are taken
        // for a table's. The rows' own look is what makes sure.
        constexpr std::size_t kFirstBytes = std::size_t{64} << 10;
        std::string first(std::min(kFirstBytes, chunkBytes), '\0');
        first.resize(reading.readAt(first.data(), first.size(), 0, ended));
        const std::size_t firstLineEnd = first.find('\n');
        if (firstLineEnd != std::string::npos &&
            mayHoldDataLine(std::string_view{first}.substr(firstLineEnd + 1))) {
            return compact;
        }
        ended = false;
    }
    const std::optional<Header> header = readHeader(*more(), more, path, options, compact.table);
    if (reading.readError() != 0) {
        return failed(readMessage(reading.readError()), compact.table.isTable);
    }
    if (!header || (lookOutForDataLines && header->rowsLine != 2)) {
        return compact;  // lines before the rows are looked at only as the first
    }
    std::string{}.swap(head);
    FileChunks chunks{input.descriptor(), header->end, input.size(), chunkBytes};
    compact = readRows(chunks, *header, path, siteName, options, plan, lookOutForDataLines);
    if (chunks.readError() != 0) {
        return failed(readMessage(chunks.readError()), compact.table.isTable);
    }
    return compact;
}

CompactTable readCompactTableFile(const std::string& path, std::string_view siteName,
                                  const TableOptions& options, const ChunkPlan& plan) {
    OpenedInput input{path};
    return readCompactTableFile(input, siteName, options, plan);
}

void CompactTable::expandSite(std::size_t site, MacSample* into) const {
    const std::uint32_t* const begin = order.get() + first[site];
    const std::uint32_t* const end = begin + counts[site];
    const std::uint32_t place = (std::uint32_t{1} << placeBits) - 1;
    const auto sampleAt = [&](std::uint32_t at) -> const TableSample& {
        return chunks[at >> placeBits][at & place];
    };
    // A large table's sites are interleaved: a site's samples lie far apart, and are asked
    // for a few ahead.
    constexpr std::ptrdiff_t kAhead = 6;
    for (const std::uint32_t* at = begin; at != end; ++at) {
        if (end - at > kAhead) {
            __builtin_prefetch(&sampleAt(at[kAhead]));
        }
        sampleAt(*at).expand(into++);
    }
}

TableReadResult expandedTable(CompactTable&& compact, unsigned workers) {
    TableReadResult result = std::move(compact.table);
    if (result.sites.empty()) {
        return result;
    }
    const std::size_t samples = compact.first.back() + compact.counts.back();
    result.storage.reset(static_cast<MacSample*>(::operator new(samples * sizeof(MacSample))));
    MacSample* const storage = result.storage.get();
    // Fresh memory a small page at a time costs more than writing it.
    adviseHugePages(storage, samples * sizeof(MacSample));
    for (std::size_t i = 0; i < result.sites.size(); ++i) {
        result.sites[i].samples = {storage + compact.first[i], compact.counts[i]};
    }
    // The sites shared out over the workers, a stretch of sites at a time: each writes its own
    // part of the storage. Threads of their own only for a large table.
    constexpr std::size_t kSamplesAThread = std::size_t{1} << 16;
    constexpr std::size_t kSitesAStretch = 64;
    const std::size_t threads = std::min<std::size_t>(workers != 0 ? workers : chunkWorkers({}),
                                                      samples / kSamplesAThread + 1);
    forEachInStretches(result.sites.size(), static_cast<unsigned>(threads), kSitesAStretch,
                       [&](std::size_t i) { compact.expandSite(i, storage + compact.first[i]); });
    return result;
}

void SampleStorageRelease::operator()(MacSample* samples) const {
    ::operator delete(samples);  // samples need no destruction: they are trivially copyable
}

TableReadResult readSampleTable(const TableSource& source, const TableOptions& options,
                                const ChunkPlan& plan) {
    return expandedTable(readCompactTable(source, options, plan), plan.threads);
}

TableReadResult readSampleTableFile(const std::string& path, std::string_view siteName,
                                    const TableOptions& options, const ChunkPlan& plan) {
    return expandedTable(readCompactTableFile(path, siteName, options, plan), plan.threads);
}

TableReadResult readSampleTableFile(OpenedInput& input, std::string_view siteName,
                                    const TableOptions& options, const ChunkPlan& plan) {
    return expandedTable(readCompactTableFile(input, siteName, options, plan), plan.threads);
}

}  // namespace kelpwise
