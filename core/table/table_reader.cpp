#include "table/table_reader.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <numeric>
#include <optional>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

#include "common/huge_pages.h"
#include "common/opened_input.h"
#include "common/task_threads.h"
#include "common/text_encoding.h"
#include "common/text_file.h"
#include "table/csv_records.h"
#include "table/sample_table_places.h"
#include "table/sample_table_rows.h"
#include "table/site_names.h"
#include "table/table_header.h"

namespace kelpwise {

namespace {

// ---- One chunk's rows ----

// What a site's dates have shown of their order.
struct OrderSeen {
    bool dayMonthForm = false;  // one at least is written day and month before the year
    bool eitherOrder = true;    // every one written so reads either way

    void add(std::uint8_t order) {
        if ((order & kDayMonthForm) != 0) {
            dayMonthForm = true;
            eitherOrder = eitherOrder && (order & kEitherOrder) != 0;
        }
    }
    void add(const OrderSeen& other) {
        dayMonthForm = dayMonthForm || other.dayMonthForm;
        eitherOrder = eitherOrder && other.eitherOrder;
    }
};

// What a site's samples tell of their dates: the first and last, and their order.
struct SiteDates {
    std::uint32_t earliest = UINT32_MAX;
    std::uint32_t latest = 0;
    OrderSeen order;

    void add(const TableSample& sample) {
        earliest = std::min(earliest, sample.date);
        latest = std::max(latest, sample.date);
        order.add(sample.order);
    }
};

// A site's samples in a chunk that keeps them grouped by site: `count` of them, after the
// stretches before.
struct SiteStretch {
    std::uint32_t name = 0;
    std::uint32_t count = 0;
};

// What parsing a chunk gives. Sites are numbered within the chunk in the order the chunk
// first names them; the merge finds each of those once among the table's sites.
struct ChunkRows {
    std::int64_t lines = 0;
    std::optional<std::size_t> unfinished;  // a record cut inside its quotes by the chunk's end
    std::int64_t unfinishedLine = 0;
    std::optional<RowFault> stop;  // the first row that stops the table; its line in the chunk

    std::vector<TableSample> samples;   // in the order of the file
    std::vector<std::uint32_t> siteOf;  // each sample's site, by the chunk's number
    // The samples again as the table keeps them: grouped by site, in room sized to what was
    // read, while the ones above are the worker's, used again chunk after chunk; and each
    // site's stretch of them, in order, by the table's number of the site.
    std::vector<TableSample> keptSamples;
    std::vector<SiteStretch> keptSites;
    std::vector<std::uint32_t> placed;  // by the chunk's number: where its next sample goes
    // By the chunk's number: the site's number among the table's names (the key, in a table
    // with a place column), and by that number the chunk's, while the chunk is parsed.
    std::vector<std::uint32_t> tableNumbers;
    std::vector<std::uint32_t> chunkNumbers;  // kNone where the chunk has no row of the name
    std::vector<std::uint32_t> counts;        // by the chunk's number: its samples
    // Whether a row of it in this chunk, good or bad, makes it a site (rows left out of an
    // export alone do not).
    std::vector<std::uint8_t> isSite;
    std::vector<std::uint32_t> sitesInOrder;  // the chunk's sites in the order of first row
    std::vector<std::pair<std::uint32_t, RowFault>> siteFaults;  // each site's first bad row
    std::vector<std::uint8_t> faulted;
    std::vector<std::pair<std::uint32_t, RowSkip>> leftOut;
    std::vector<std::string> otherParameters;  // each once, kListedParameters at most

    // The rows' names, numbered once the chunk is parsed, in the order of its rows, so that
    // the lookups can be asked for ahead. A name not in the chunk's text (unquoted, or made
    // with its place) is copied into `spelled`.
    struct Named {
        std::uint64_t hash = 0;
        std::uint32_t at = 0;
        std::uint32_t size = 0;
        bool spelledOut = false;
        RowSkip skip = RowSkip::None;  // a row left out; a sample or a bad row otherwise
        std::int32_t fault = -1;       // a bad row: its place in `faults`
    };
    std::vector<Named> named;
    std::string spelled;
    std::vector<RowFault> faults;

    void clear() {
        lines = 0;
        unfinished.reset();
        stop.reset();
        samples.clear();
        siteOf.clear();
        keptSamples.clear();
        keptSites.clear();
        for (const std::uint32_t number : tableNumbers) {
            chunkNumbers[number] = kNone;
        }
        tableNumbers.clear();
        counts.clear();
        isSite.clear();
        faulted.clear();
        sitesInOrder.clear();
        siteFaults.clear();
        leftOut.clear();
        otherParameters.clear();
        named.clear();
        spelled.clear();
        faults.clear();
    }

    void name(std::string_view text, std::string_view site, Named row) {
        if (site.data() >= text.data() && site.data() + site.size() <= text.data() + text.size()) {
            row.at = static_cast<std::uint32_t>(site.data() - text.data());
        } else {
            row.at = static_cast<std::uint32_t>(spelled.size());
            row.spelledOut = true;
            spelled += site;
        }
        row.size = static_cast<std::uint32_t>(site.size());
        named.push_back(row);
    }
    [[nodiscard]] std::string_view nameOf(std::string_view text, const Named& row) const {
        return (row.spelledOut ? std::string_view{spelled} : text).substr(row.at, row.size);
    }

    static constexpr std::uint32_t kNone = UINT32_MAX;

    // The chunk's number of the table's name `number`.
    std::uint32_t numberOf(std::uint32_t number) {
        if (number >= chunkNumbers.size()) {
            chunkNumbers.resize(std::max<std::size_t>(number + 1, 2 * chunkNumbers.size()), kNone);
        }
        std::uint32_t& chunkNumber = chunkNumbers[number];
        if (chunkNumber == kNone) {
            chunkNumber = static_cast<std::uint32_t>(tableNumbers.size());
            tableNumbers.push_back(number);
            isSite.push_back(0);
            faulted.push_back(0);
            counts.push_back(0);
        }
        return chunkNumber;
    }

    // Every row's name numbered, in the order of the rows: each looked up in the table's
    // names, which are asked for a few rows ahead, as a large table's miss the cache.
    void numberRows(std::string_view text, SharedSites& table) {
        constexpr std::size_t kAhead = 8;
        for (Named& row : named) {
            row.hash = siteNameHash(nameOf(text, row));
        }
        std::size_t sample = 0;
        SiteCache cache;
        for (std::size_t i = 0; i < named.size(); ++i) {
            if (i + kAhead < named.size()) {
                table.prefetch(named[i + kAhead].hash);
            }
            const Named& row = named[i];
            const std::uint32_t number =
                numberOf(cache.numberOf(nameOf(text, row), row.hash, table));
            if (row.skip != RowSkip::None) {
                leftOut.emplace_back(number, row.skip);
                continue;
            }
            noteSite(number);
            if (row.fault >= 0) {
                // The site fails, its first bad row its error; the other sites read on.
                if (faulted[number] == 0) {
                    faulted[number] = 1;
                    siteFaults.emplace_back(number,
                                            std::move(faults[static_cast<std::size_t>(row.fault)]));
                }
                continue;
            }
            siteOf[sample++] = number;
            ++counts[number];
        }
    }
    void noteSite(std::uint32_t number) {
        if (isSite[number] == 0) {
            isSite[number] = 1;
            sitesInOrder.push_back(number);
        }
    }
};

[[nodiscard]] bool isBlankWholeRecord(std::string_view record, char separator) {
    CsvRecords records{record, separator};
    std::vector<std::string_view> fields;
    return records.next(fields) && isBlankRecord(fields);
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

// ---- The table: the row function, and the merge of chunks into sites ----

class TableFormat {
public:
    using Rows = ChunkRows;

    TableFormat(const Header& header, const TableOptions& options, std::string_view fileName,
                std::string_view siteName, SharedSites& names, unsigned workers)
        : names_(&names),
          workers_(workers),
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
                rows.name(text, row.site, {.fault = static_cast<std::int32_t>(rows.faults.size())});
                rows.faults.push_back(std::move(*bad));
                continue;
            }
            rows.name(text, row.site, {.skip = row.skip});  // "" without a site column
            if (row.skip != RowSkip::None) {
                std::vector<std::string>& seen = rows.otherParameters;
                if (row.skip == RowSkip::OtherParameter && seen.size() < kListedParameters &&
                    std::find(seen.begin(), seen.end(), row.parameter) == seen.end()) {
                    seen.emplace_back(row.parameter);
                }
                continue;
            }
            rows.samples.push_back(sample);
        }
        rows.lines = records.nextLine() - 1;
        rows.siteOf.resize(rows.samples.size());
        rows.numberRows(text, *names_);
        // Each site's samples together, in file order: a site's few in a chunk are then read
        // at once when it is graded.
        rows.placed.resize(rows.counts.size());
        std::exclusive_scan(rows.counts.begin(), rows.counts.end(), rows.placed.begin(), 0U);
        rows.keptSamples.resize(rows.samples.size());
        for (std::size_t i = 0; i < rows.samples.size(); ++i) {
            rows.keptSamples[rows.placed[rows.siteOf[i]]++] = rows.samples[i];
        }
        rows.keptSites.reserve(
            static_cast<std::size_t>(std::count_if(rows.counts.begin(), rows.counts.end(),
                                                   [](std::uint32_t count) { return count > 0; })));
        for (std::size_t number = 0; number < rows.counts.size(); ++number) {
            if (rows.counts[number] > 0) {
                rows.keptSites.push_back({rows.tableNumbers[number], rows.counts[number]});
            }
        }
    }
    static void clear(ChunkRows& rows) { rows.clear(); }
    [[nodiscard]] std::optional<std::size_t> endOfOpenRecord(std::string_view text) const {
        return kelpwise::endOfOpenRecord(text, header_.separator);
    }
    void recordTooLong(std::int64_t line) {
        error_ = describeRowFault({RowFaultKind::TooLong, line, {}, false}, fileName_, header_);
    }
    void recordUnclosed(std::int64_t line) {
        if (error_) {
            return;  // the reading ended before the record
        }
        error_ =
            describeRowFault({RowFaultKind::UnclosedQuote, line, {}, false}, fileName_, header_);
    }

    // A chunk's rows into the table's sites, in file order, on one thread at a time.
    bool merge(ChunkRows& rows, std::int64_t firstLine) {
        if (rows.stop) {
            RowFault fault = *rows.stop;
            fault.line += firstLine - 1;
            error_ = describeRowFault(fault, fileName_, header_);
            datesDiffer_ = fault.kind == RowFaultKind::DatesDiffer;
            return false;
        }
        // The chunk's names as the table numbers them.
        const std::vector<std::uint32_t>& nameOf = rows.tableNumbers;
        named_.resize(names_->size());
        for (const std::uint32_t number : rows.sitesInOrder) {
            Named& name = named_[nameOf[number]];
            if (name.site == kNoSite) {
                name.site = static_cast<std::uint32_t>(sites_.size());
                sites_.push_back({nameOf[number], std::nullopt});
            }
            name.samples += rows.counts[number];
        }
        for (auto& [number, fault] : rows.siteFaults) {
            Site& site = sites_[named_[nameOf[number]].site];
            if (!site.fault) {  // earlier chunks come first in the file
                site.fault = std::move(fault);
                site.fault->line += firstLine - 1;
            }
        }
        if (!rows.leftOut.empty()) {
            leftOut_.resize(names_->size());
        }
        for (const auto& [number, why] : rows.leftOut) {
            LeftOut& left = leftOut_[nameOf[number]];
            ++(why == RowSkip::OtherParameter ? left.otherParameterRows : left.noResultRows);
            otherParameterRows_ += why == RowSkip::OtherParameter ? 1 : 0;
        }
        for (std::string& parameter : rows.otherParameters) {
            if (otherParameters_.size() < kListedParameters &&
                std::find(otherParameters_.begin(), otherParameters_.end(), parameter) ==
                    otherParameters_.end()) {
                otherParameters_.push_back(std::move(parameter));
            }
        }
        // The chunk's samples are kept as its worker grouped them, each with its site's name;
        // the end finds each site's in every chunk.
        if (rows.keptSamples.empty()) {
            return true;
        }
        samples_ += rows.keptSamples.size();
        mostInChunk_ = std::max(mostInChunk_, rows.keptSamples.size());
        chunks_.push_back(std::move(rows.keptSamples));
        chunkSites_.push_back(std::move(rows.keptSites));
        return true;
    }

    // After the last chunk: the table's outcome.
    CompactTable result();

private:
    static constexpr std::uint32_t kNoSite = UINT32_MAX;
    // A name of the table: its site, once a row makes it one, and the site's samples.
    struct Named {
        std::uint32_t site = kNoSite;
        std::uint32_t samples = 0;
    };
    struct LeftOut {  // a name's rows left out of an export
        std::size_t otherParameterRows = 0;
        std::size_t noResultRows = 0;
    };
    struct Site {
        std::uint32_t name = 0;
        std::optional<RowFault> fault;
    };

    SharedSites* names_;  // found by the workers
    const unsigned workers_;
    const Header& header_;
    const RowRules rules_;
    const Environment environment_;
    const std::string_view fileName_;
    const std::string_view siteName_;
    const bool bySite_;

    // Touched only by the thread merging.
    std::vector<Named> named_;                          // by the name's number in names_
    std::vector<LeftOut> leftOut_;                      // by the name's number, where there are any
    std::vector<Site> sites_;                           // in the order of first appearance
    std::vector<std::vector<TableSample>> chunks_;      // each chunk's samples
    std::vector<std::vector<SiteStretch>> chunkSites_;  // and their sites' stretches
    std::size_t samples_ = 0;
    std::size_t mostInChunk_ = 0;  // the most samples a chunk has
    std::size_t otherParameterRows_ = 0;
    std::vector<std::string> otherParameters_;
    std::optional<TableMessage> error_;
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
    const bool anyFault = std::any_of(sites_.begin(), sites_.end(),
                                      [](const Site& site) { return site.fault.has_value(); });
    if (sites_.empty() || (samples_ == 0 && !anyFault)) {
        result.error =
            otherParameterRows_ > 0
                ? TableMessage{noIndicatorText(header_, environment_, fileName_, otherParameters_),
                               kNoData}
                : TableMessage{
                      "No samples found in " + std::string{fileName_} + " below its header",
                      kNoData};
        return compact;
    }
    result.sites.resize(sites_.size());
    if (!bySite_) {
        result.sites[0].name = siteName_;
    } else {
        const std::vector<std::string_view> names = names_->namesByNumber();
        std::vector<std::string_view> keys(sites_.size());
        for (std::size_t i = 0; i < sites_.size(); ++i) {
            keys[i] = names[sites_[i].name];
        }
        // With a place column a site's key holds its place too.
        std::vector<std::string> named = header_.columns.place
                                             ? placedSiteNames(keys)
                                             : std::vector<std::string>(keys.begin(), keys.end());
        for (std::size_t i = 0; i < sites_.size(); ++i) {
            result.sites[i].name = std::move(named[i]);
        }
    }
    compact.counts.resize(sites_.size());
    compact.first.resize(sites_.size());
    std::size_t first = 0;
    for (std::size_t i = 0; i < sites_.size(); ++i) {
        compact.first[i] = first;
        compact.counts[i] = named_[sites_[i].name].samples;
        first += compact.counts[i];
    }
    // Each site's samples found, in file order, and their dates: on a few workers, each
    // looking through all of the samples for a stretch of the sites of its own (each more
    // would look through them all again).
    compact.placeBits = static_cast<unsigned>(std::bit_width(mostInChunk_));
    if (std::bit_width(chunks_.size()) + compact.placeBits > 32) {
        throw std::bad_alloc{};  // more samples than a table's order can tell apart
    }
    compact.order = std::make_unique_for_overwrite<std::uint32_t[]>(samples_);
    std::vector<std::size_t> next = compact.first;
    std::vector<SiteDates> dates(sites_.size());
    constexpr std::size_t kSamplesAThread = std::size_t{1} << 19;
    const std::size_t parts = std::clamp<std::size_t>(samples_ / kSamplesAThread, 1, workers_);
    forEachInStretches(parts, static_cast<unsigned>(parts), 1, [&](std::size_t part) {
        const std::size_t from = sites_.size() * part / parts;
        const std::size_t to = sites_.size() * (part + 1) / parts;
        for (std::size_t chunk = 0; chunk < chunks_.size(); ++chunk) {
            std::size_t at = 0;  // where the stretch begins in the chunk
            for (const SiteStretch& stretch : chunkSites_[chunk]) {
                const std::size_t site = named_[stretch.name].site;
                if (site >= from && site < to) {
                    for (std::size_t i = at; i < at + stretch.count; ++i) {
                        compact.order[next[site]++] =
                            static_cast<std::uint32_t>(chunk << compact.placeBits | i);
                        dates[site].add(chunks_[chunk][i]);
                    }
                }
                at += stretch.count;
            }
        }
    });
    std::vector<std::vector<SiteStretch>>{}.swap(chunkSites_);
    compact.chunks = std::move(chunks_);
    bool anyDayMonthForm = false;
    bool allEitherOrder = true;
    for (std::size_t i = 0; i < sites_.size(); ++i) {
        const Site& site = sites_[i];
        TableSite& into = result.sites[i];
        const Named& name = named_[site.name];
        if (site.name < leftOut_.size()) {
            into.otherParameterRows = leftOut_[site.name].otherParameterRows;
            into.noResultRows = leftOut_[site.name].noResultRows;
        }
        if (name.samples > 0) {  // a site may have bad rows only
            into.earliest = TableSample::dayOf(dates[i].earliest);
            into.latest = TableSample::dayOf(dates[i].latest);
        }
        if (site.fault) {
            into.error = describeRowFault(*site.fault, fileName_, header_, into.name);
        }
        const OrderSeen& order = dates[i].order;
        into.dayMonthAmbiguous = order.dayMonthForm && order.eitherOrder;
        anyDayMonthForm = anyDayMonthForm || order.dayMonthForm;
        allEitherOrder = allEitherOrder && order.eitherOrder;
    }
    result.dayMonthAmbiguous = anyDayMonthForm && allEitherOrder;
    return compact;
}

// ---- Before the rows: the byte-order mark, blank lines and the header ----

// The header, found in `head` (the first bytes of the file, onto which `more` reads more: the
// whole of what is read so far, or nothing past the end), and where in those bytes the rows
// begin; nothing, and `result` saying why, when the reading ends with the header.
template <typename More>
std::optional<std::pair<Header, std::size_t>> readHeader(std::string_view head, More&& more,
                                                         std::string_view fileName,
                                                         const TableOptions& options,
                                                         TableReadResult& result) {
    bool ended = false;
    bool markLookedAt = false;
    std::size_t dropped = 0;  // the byte-order mark and the blank lines before the header
    LeadingBlanks blanks;
    std::size_t triedAt = 0;
    std::optional<Header> header;
    for (;;) {
        if (!markLookedAt && (ended || head.size() >= kUtf8ByteOrderMark.size())) {
            // One mark, at the start of the file; a second one is the header's own text.
            markLookedAt = true;
            dropped = head.starts_with(kUtf8ByteOrderMark) ? kUtf8ByteOrderMark.size() : 0;
        }
        if (markLookedAt) {
            std::string_view rest = head.substr(dropped);
            const std::size_t before = rest.size();
            blanks.drop(rest);
            dropped += before - rest.size();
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
        if (const std::optional<std::string_view> longer = more()) {
            head = *longer;
        } else {
            ended = true;
        }
    }
    if (!header) {
        return std::nullopt;
    }
    header->rowsLine += blanks.lines;
    if (headerStops(*header, fileName, result)) {
        return std::nullopt;
    }
    const std::size_t rowsStart = dropped + header->end;
    return std::pair{std::move(*header), rowsStart};
}

// A table's chunks: smaller than a data file's, as its rows take more memory parsed than as
// text, and every worker holds one or two at a time.
std::size_t tableChunkBytes(const ChunkPlan& plan) {
    constexpr std::size_t kShared = std::size_t{256} << 10;
    return plan.chunkBytes != 0 || chunkWorkers(plan) == 1 ? chunkBytesOf(plan) : kShared;
}

CompactTable readRows(ChunkSource& chunks, const Header& header, std::string_view fileName,
                      std::string_view siteName, const TableOptions& options,
                      const ChunkPlan& plan) {
    SharedSites names;
    TableFormat format{header, options, fileName, siteName, names, chunkWorkers(plan)};
    readChunks(chunks, format, header.rowsLine, plan, kLongestRow);
    return format.result();
}

}  // namespace

CompactTable readCompactTable(const TableSource& source, const TableOptions& options,
                              const ChunkPlan& plan) {
    CompactTable compact;
    TableReadResult& result = compact.table;
    const auto noMore = [] { return std::optional<std::string_view>{}; };
    std::optional<std::pair<Header, std::size_t>> found =
        readHeader(source.text, noMore, source.fileName, options, result);
    if (!found) {
        return compact;
    }
    auto& [header, rowsStart] = *found;
    header.rowsLine += source.firstLine - 1;
    TextChunks chunks{source.text.substr(rowsStart), tableChunkBytes(plan)};
    return readRows(chunks, header, source.fileName, source.siteName, options, plan);
}

CompactTable readCompactTableFile(OpenedInput& input, std::string_view siteName,
                                  const TableOptions& options, const ChunkPlan& plan) {
    const std::string& path = input.name();
    CompactTable compact;
    TableReadResult& result = compact.table;
    if (input.failure()) {
        result.error =
            TableMessage{"Error opening MAC data file " + path + ": " + *input.failure(), "Error"};
        return compact;
    }
    if (!input.regular()) {
        // Read once, and kept: the table is read from memory.
        const std::optional<std::string_view> text = input.wholeText();
        if (!text) {
            result.error = TableMessage{
                input.heldError() != 0
                    ? "Error reading MAC data file " + path + ": " +
                          systemErrorText(input.heldError())
                    : "MAC data file " + path + " holds more than " +
                          std::to_string(kHeldInputLimit >> 20U) +
                          " MiB, too much to keep in memory and read again as a sample table; "
                          "save it to a file and name that",
                "Error"};
            return compact;
        }
        return readCompactTable({*text, path, siteName}, options, plan);
    }
    // The header from the first bytes, read a chunk's worth more at a time; then the rows, each
    // chunk read by the worker that parses it, up to the size the file had when opened.
    FileChunks reading{input.descriptor(), 0, input.size(), tableChunkBytes(plan)};
    std::string head;
    bool ended = false;
    const std::size_t block = tableChunkBytes(plan);
    const auto more = [&]() -> std::optional<std::string_view> {
        if (ended) {
            return std::nullopt;
        }
        const std::size_t had = head.size();
        head.resize(had + block);
        head.resize(had + reading.readAt(head.data() + had, block, had, ended));
        return std::string_view{head};
    };
    const auto readFailure = [&](int failure, bool isTable) {
        // What was read before the failure is not the table: nothing of it is kept.
        CompactTable failed;
        failed.table.isTable = isTable;
        failed.table.error = TableMessage{
            "Error reading MAC data file " + path + ": " + systemErrorText(failure), "Error"};
        return failed;
    };
    std::optional<std::pair<Header, std::size_t>> found =
        readHeader(*more(), more, path, options, result);
    if (reading.readError() != 0) {
        return readFailure(reading.readError(), result.isTable);
    }
    if (!found) {
        return compact;
    }
    auto& [header, rowsStart] = *found;
    std::string{}.swap(head);
    FileChunks chunks{input.descriptor(), rowsStart, input.size(), tableChunkBytes(plan)};
    CompactTable read = readRows(chunks, header, path, siteName, options, plan);
    if (chunks.readError() != 0) {
        return readFailure(chunks.readError(), read.table.isTable);
    }
    return read;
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
    std::vector<std::size_t> firstOf(result.sites.size() + 1);
    for (std::size_t i = 0; i < result.sites.size(); ++i) {
        firstOf[i + 1] = firstOf[i] + compact.counts[i];
    }
    result.storage.reset(
        static_cast<MacSample*>(::operator new(firstOf.back() * sizeof(MacSample))));
    MacSample* const storage = result.storage.get();
    // Fresh memory a small page at a time costs more than writing it.
    adviseHugePages(storage, firstOf.back() * sizeof(MacSample));
    for (std::size_t i = 0; i < result.sites.size(); ++i) {
        result.sites[i].samples = {storage + firstOf[i], compact.counts[i]};
    }
    // The sites shared out over the workers, a stretch of sites at a time: each writes its own
    // part of the storage. Threads of their own only for a large table.
    constexpr std::size_t kSamplesAThread = std::size_t{1} << 16;
    constexpr std::size_t kSitesAStretch = 64;
    const std::size_t threads = std::min<std::size_t>(workers != 0 ? workers : chunkWorkers({}),
                                                      firstOf.back() / kSamplesAThread + 1);
    forEachInStretches(result.sites.size(), static_cast<unsigned>(threads), kSitesAStretch,
                       [&](std::size_t i) { compact.expandSite(i, storage + firstOf[i]); });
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
