#include "table/sample_table.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <new>
#include <span>
#include <stdexcept>
#include <thread>
#include <utility>

#include "common/huge_pages.h"
#include "common/opened_input.h"
#include "common/ordered_runs.h"
#include "common/task_threads.h"
#include "common/text_encoding.h"
#include "common/text_file.h"
#include "table/csv_records.h"
#include "table/sample_table_columns.h"
#include "table/sample_table_places.h"
#include "table/sample_table_results.h"
#include "table/sample_table_rows.h"
#include "table/sample_table_runs.h"
#include "table/sample_table_sites.h"
#include "table/table_header.h"

namespace kelpwise {

namespace {

// ---- Putting the runs together, in the order of the file ----

using RunPointer = std::unique_ptr<Run>;

// What a site's dates have shown of their order.
struct OrderSeen {
    bool dayMonthForm = false;  // one at least is written day and month before the year
    bool eitherOrder = true;    // every one written so reads either way
};

struct ReadContext {
    const Header& header;
    RowReading reading;
    std::string_view fileName;
    std::string_view siteName;  // without a site column
    bool monthFirst;
    Environment environment;
};

// Merges checked runs, in file order, into the table's sites. A run that the end of the one
// before began inside quotes is checked again here, with that run's unfinished record in
// front. Nothing after the first row that stops the table counts; of the rows that fail a
// site only, the site's first in the file is kept.
class TableMerge {
public:
    // The samples are gathered on up to `parts` threads.
    TableMerge(const ReadContext& context, std::size_t parts)
        : context_(context), nextLine_(context.header.rowsLine), parts_(parts) {}

    bool merge(Run& run);
    static void recycle(Run& run) noexcept {
        run.clearResults();
        run.text = {};  // a run handed in unfilled, for the order, is empty
        run.toRead = false;
    }

    // After finish: the sites, with their samples.
    TableReadResult result();

private:
    void gather(TableReadResult& result, std::span<OrderSeen> orders);

    // Touched only by the thread merging.
    const ReadContext& context_;
    std::int64_t nextLine_;  // the line the next run begins on
    // A record the end of a run cut inside quotes, and its line: the runs after it are added
    // to it until it ends, and only then checked again from its start.
    std::string carry_;
    std::int64_t carryLine_ = 0;
    std::vector<std::uint32_t> siteOfNumber_;      // by SharedSites number: kNoSite or the site
    std::vector<std::uint32_t> numberOfSite_;      // by site, in order of first appearance
    std::vector<std::size_t> counts_;              // samples by site
    std::vector<std::optional<RowFault>> faults_;  // by site: its first bad row, its line
    std::size_t rows_ = 0;
    const std::size_t parts_;
    // Every run's rows, in file order, until they are gathered into the storage.
    std::vector<RunRows> found_;
    // Rows left out of an export, by SharedSites number: of other parameters, without a
    // result; and the other parameters seen.
    std::vector<std::pair<std::size_t, std::size_t>> leftOutOf_;
    std::size_t otherParameterRows_ = 0;
    std::vector<std::string> otherParameters_;
    void noteLeftOut(const RunRows& found);
    void nameSites(TableReadResult& result) const;
    [[nodiscard]] std::string noIndicatorText() const;
    std::optional<TableMessage> error_;
    bool datesDiffer_ = false;  // the error: the date columns read as one give two days
};

void TableMerge::noteLeftOut(const RunRows& found) {
    for (const auto& [number, why] : found.leftOut) {
        if (number >= leftOutOf_.size()) {
            leftOutOf_.resize(std::max<std::size_t>(number + 1, 2 * leftOutOf_.size()));
        }
        if (why == RowSkip::OtherParameter) {
            ++leftOutOf_[number].first;
            ++otherParameterRows_;
        } else {
            ++leftOutOf_[number].second;
        }
    }
    for (const std::string& parameter : found.otherParameters) {
        if (otherParameters_.size() < kListedParameters &&
            std::find(otherParameters_.begin(), otherParameters_.end(), parameter) ==
                otherParameters_.end()) {
            otherParameters_.push_back(parameter);
        }
    }
}

std::string TableMerge::noIndicatorText() const {
    return kelpwise::noIndicatorText(context_.header, context_.environment, context_.fileName,
                                     otherParameters_);
}

// The sites' names (with their places where a place tells sites of one name apart) and the
// rows each has left out.
void TableMerge::nameSites(TableReadResult& result) const {
    if (context_.reading.sites != nullptr) {
        const std::vector<std::string_view> names = context_.reading.sites->namesByNumber();
        if (context_.header.columns.place) {
            std::vector<std::string_view> keys(result.sites.size());
            for (std::size_t i = 0; i < result.sites.size(); ++i) {
                keys[i] = names[numberOfSite_[i]];
            }
            std::vector<std::string> placed = placedSiteNames(keys);
            for (std::size_t i = 0; i < result.sites.size(); ++i) {
                result.sites[i].name = std::move(placed[i]);
            }
        } else {
            for (std::size_t i = 0; i < result.sites.size(); ++i) {
                result.sites[i].name = names[numberOfSite_[i]];
            }
        }
    } else {
        result.sites[0].name = context_.siteName;
    }
    for (std::size_t i = 0; i < result.sites.size(); ++i) {
        if (numberOfSite_[i] < leftOutOf_.size()) {
            result.sites[i].otherParameterRows = leftOutOf_[numberOfSite_[i]].first;
            result.sites[i].noResultRows = leftOutOf_[numberOfSite_[i]].second;
        }
    }
}

constexpr std::uint32_t kNoSite = UINT32_MAX;

bool TableMerge::merge(Run& run) {
    if (run.readFailure) {
        std::rethrow_exception(run.readFailure);
    }
    std::int64_t firstLine = nextLine_;
    std::string joined;  // holds the run's text when it is joined to the carry
    if (!carry_.empty()) {
        // The run began inside a quoted entry: it is checked again from that entry's record,
        // once the record ends in it. Until then it is only added: each byte is looked at a
        // few times at most, however long the entry.
        if (!endOfOpenRecord(run.text, context_.reading.separator)) {
            if (carry_.size() + run.text.size() > kLongestRow) {
                error_ = describeRowFault({RowFaultKind::TooLong, carryLine_, {}, false},
                                          context_.fileName, context_.header.names,
                                          context_.header.columns, context_.monthFirst);
                carry_.clear();
                return false;
            }
            carry_ += run.text;
            return !run.endedFile;
        }
        joined.swap(carry_);
        joined += run.text;
        run.text = joined;
        run.clearResults();
        run.check(context_.reading);
        firstLine = carryLine_;
    }
    if (run.failure) {
        std::rethrow_exception(run.failure);
    }
    if (run.fault) {
        RowFault fault = *run.fault;
        fault.line += firstLine - 1;
        error_ = describeRowFault(fault, context_.fileName, context_.header.names,
                                  context_.header.columns, context_.monthFirst);
        datesDiffer_ = fault.kind == RowFaultKind::DatesDiffer;
        return false;
    }
    noteLeftOut(run.found);
    // Sites are numbered again by their first appearance in the file: a run's sites are in
    // the order of their first rows in it.
    RunRows& found = run.found;
    if (rows_ + found.rows.size() > std::size_t{UINT32_MAX} + 1) {
        throw std::length_error{"more rows than a table can hold"};
    }
    for (const std::uint32_t number : found.firstSeen) {
        if (number >= siteOfNumber_.size()) {
            siteOfNumber_.resize(std::max<std::size_t>(number + 1, 2 * siteOfNumber_.size()),
                                 kNoSite);
        }
        std::uint32_t& site = siteOfNumber_[number];
        if (site == kNoSite) {
            site = static_cast<std::uint32_t>(numberOfSite_.size());
            numberOfSite_.push_back(number);
            counts_.push_back(0);
            faults_.emplace_back();
        }
    }
    for (SiteFault& each : found.siteFaults) {
        std::optional<RowFault>& first = faults_[siteOfNumber_[each.number]];
        if (!first) {  // earlier runs come first in the file
            first = std::move(each.fault);
            first->line += firstLine - 1;
        }
    }
    for (std::size_t g = 0; g + 1 < found.groups.size(); ++g) {
        counts_[siteOfNumber_[found.groups[g].number]] +=
            found.groups[g + 1].first - found.groups[g].first;
    }
    rows_ += found.rows.size();
    if (!found.rows.empty()) {
        found_.push_back(std::move(found));
        found = {};
    }
    nextLine_ = firstLine + run.lines;
    if (run.unfinished) {
        carry_.assign(run.text.substr(*run.unfinished));
        carryLine_ = firstLine + run.unfinishedLine - 1;
    }
    return !run.endedFile;  // whatever later runs read lies past where the file ended
}

TableReadResult TableMerge::result() {
    TableReadResult result;
    result.isTable = true;
    if (!carry_.empty() && !error_) {
        error_ = describeRowFault({RowFaultKind::UnclosedQuote, carryLine_, {}, false},
                                  context_.fileName, context_.header.names, context_.header.columns,
                                  context_.monthFirst);
    }
    result.columns = columnsSeen(context_.header);
    if (error_) {
        result.error = std::move(error_);
        if (datesDiffer_) {
            std::vector<std::size_t>& dates = result.columns.unclear[1];
            dates.push_back(*context_.header.columns.date);
            dates.insert(dates.end(), context_.header.columns.sameDay.begin(),
                         context_.header.columns.sameDay.end());
            std::sort(dates.begin(), dates.end());
            result.columns.date.reset();
        }
        return result;
    }
    result.otherParameters = otherParameters_;
    // Sites whose rows were all bad are sites, each with its fault; rows all left out are none.
    const bool anyFault =
        std::any_of(faults_.begin(), faults_.end(),
                    [](const std::optional<RowFault>& f) { return f.has_value(); });
    if (numberOfSite_.empty() || (rows_ == 0 && !anyFault)) {
        result.error = otherParameterRows_ > 0
                           ? TableMessage{noIndicatorText(), kNoData}
                           : TableMessage{"No samples found in " + std::string{context_.fileName} +
                                              " below its header",
                                          kNoData};
        return result;
    }
    result.sites.resize(numberOfSite_.size());
    nameSites(result);
    std::vector<OrderSeen> orders(result.sites.size());
    gather(result, orders);
    for (std::size_t i = 0; i < result.sites.size(); ++i) {
        if (faults_[i]) {
            result.sites[i].error = describeRowFault(*faults_[i], context_.fileName,
                                                     context_.header.names, context_.header.columns,
                                                     context_.monthFirst, result.sites[i].name);
        }
    }

    bool anyDayMonthForm = false;
    bool allEitherOrder = true;
    for (std::size_t i = 0; i < result.sites.size(); ++i) {
        result.sites[i].dayMonthAmbiguous = orders[i].dayMonthForm && orders[i].eitherOrder;
        anyDayMonthForm = anyDayMonthForm || orders[i].dayMonthForm;
        allEitherOrder = allEitherOrder && orders[i].eitherOrder;
    }
    result.dayMonthAmbiguous = anyDayMonthForm && allEitherOrder;
    return result;
}

// Runs `task` for 0, 1, ... `count` - 1, shared out over up to `threads` threads (the calling
// one among them); rethrows what a task threw.
void shareOut(std::size_t count, std::size_t threads,
              const std::function<void(std::size_t)>& task) {
    threads = std::min(threads, count);
    if (threads <= 1) {
        for (std::size_t i = 0; i < count; ++i) {
            task(i);
        }
        return;
    }
    std::atomic<std::size_t> next = 0;
    std::vector<std::exception_ptr> failures(threads);
    const auto work = [&](std::size_t thread) {
        try {
            for (std::size_t i = next++; i < count; i = next++) {
                task(i);
            }
        } catch (...) {
            failures[thread] = std::current_exception();
            next = count;
        }
    };
    {
        TaskThreads helpers{static_cast<unsigned>(threads - 1)};
        for (std::size_t thread = 1; thread < threads; ++thread) {
            helpers.run([&work, thread] { work(thread); });
        }
        work(0);
    }
    for (const std::exception_ptr& failure : failures) {
        if (failure) {
            std::rethrow_exception(failure);
        }
    }
}

// What a site's samples tell of its dates, gathered a share of the storage at a time. Dates
// are compared as one number each, year, month and day in its bits from the top.
struct SiteDates {
    static std::uint32_t dayOf(std::uint32_t year, std::uint32_t month, std::uint32_t day) {
        return year << 9 | month << 5 | day;
    }
    static SampleDate dateOf(std::uint32_t day) {
        return {static_cast<int>(day >> 9), static_cast<int>(day >> 5 & 15U),
                static_cast<int>(day & 31U)};
    }

    std::uint32_t earliest = UINT32_MAX;  // no sample yet
    std::uint32_t latest = 0;
    OrderSeen order;

    void add(const RowSample& row) {
        const std::uint32_t on = dayOf(row.year, row.month, row.day);
        earliest = std::min(earliest, on);
        latest = std::max(latest, on);
        const unsigned seen = row.site >> kOrderShift;
        if ((seen & kDayMonthForm) != 0) {
            order.dayMonthForm = true;
            order.eitherOrder = order.eitherOrder && (seen & kEitherOrder) != 0;
        }
    }
    void add(const SiteDates& other) {
        earliest = std::min(earliest, other.earliest);
        latest = std::max(latest, other.latest);
        order.dayMonthForm = order.dayMonthForm || other.order.dayMonthForm;
        order.eitherOrder = order.eitherOrder && other.order.eitherOrder;
    }
};

void TableMerge::gather(TableReadResult& result, std::span<OrderSeen> orders) {
    // The sites one after the other in the storage, in the order of their numbers (as the
    // runs group their rows), each where the rows of the sites numbered before it end.
    const std::size_t numbers = siteOfNumber_.size();
    std::vector<std::size_t> startOfNumber(numbers + 1);
    for (std::size_t number = 0; number < numbers; ++number) {
        const std::uint32_t site = siteOfNumber_[number];
        startOfNumber[number + 1] = startOfNumber[number] + (site != kNoSite ? counts_[site] : 0);
    }
    const std::size_t bytes = rows_ * sizeof(MacSample);
    result.storage.reset(static_cast<MacSample*>(::operator new(bytes)));
    MacSample* const storage = result.storage.get();
    adviseHugePages(storage, bytes);

    // A share of the storage at a time, filled from the stretch of each run that goes there, in
    // the order of the runs: each place is written once, by one thread, with no two threads
    // writing near each other (nor clearing the same fresh memory), and all memory is gone
    // through in order. The share's sites' dates are gathered on the way; the first and last
    // site of a share may have samples in the shares beside it too.
    std::vector<SiteDates> datesOf(numbers);
    const std::size_t shares = std::min(rows_, 2 * parts_);
    std::vector<std::array<std::pair<std::uint32_t, SiteDates>, 2>> edges(shares);
    shareOut(shares, parts_, [&](std::size_t share) {
        const std::size_t from = rows_ * share / shares;
        const std::size_t to = rows_ * (share + 1) / shares;
        // The numbers of the sites in the share, and where each one's next sample goes.
        const auto firstNumber = static_cast<std::uint32_t>(
            std::upper_bound(startOfNumber.begin(), startOfNumber.end(), from) -
            startOfNumber.begin() - 1);
        const auto lastNumber = static_cast<std::uint32_t>(
            std::upper_bound(startOfNumber.begin(), startOfNumber.end(), to - 1) -
            startOfNumber.begin() - 1);
        std::vector<std::size_t> next(startOfNumber.begin() + firstNumber,
                                      startOfNumber.begin() + lastNumber + 1);
        std::vector<SiteDates> dates(next.size());
        for (const RunRows& found : found_) {
            auto group = std::partition_point(
                found.groups.begin(), found.groups.end() - 1,
                [&](const RunGroup& each) { return each.number < firstNumber; });
            for (; group->number <= lastNumber; ++group) {
                std::size_t& place = next[group->number - firstNumber];
                SiteDates& seen = dates[group->number - firstNumber];
                const std::size_t rows = group[1].first - group->first;
                const std::size_t begin = std::max(from, place);
                const std::size_t end = std::min(to, place + rows);
                for (std::size_t at = begin; at < end; ++at) {
                    const RowSample& row = found.rows[group->first + (at - place)];
                    row.unpack(storage + at);
                    seen.add(row);
                }
                place += rows;
            }
        }
        for (std::uint32_t number = firstNumber + 1; number < lastNumber; ++number) {
            datesOf[number] = dates[number - firstNumber];  // all its samples are in the share
        }
        edges[share] = {
            std::pair{firstNumber, dates.front()},
            std::pair{lastNumber, lastNumber != firstNumber ? dates.back() : SiteDates{}}};
    });
    for (const auto& shareEdges : edges) {
        for (const auto& [number, dates] : shareEdges) {
            datesOf[number].add(dates);
        }
    }

    for (std::size_t site = 0; site < result.sites.size(); ++site) {
        TableSite& into = result.sites[site];
        const std::uint32_t number = numberOfSite_[site];
        into.samples = {storage + startOfNumber[number], counts_[site]};
        if (!into.samples.empty()) {  // a site may have bad rows only
            into.earliest = SiteDates::dateOf(datesOf[number].earliest);
            into.latest = SiteDates::dateOf(datesOf[number].latest);
        }
        orders[site] = datesOf[number].order;
    }
}

// As many threads as the processors this process may run on, as for the data-file import.
unsigned defaultThreads() {
    constexpr unsigned kMostThreads = 16;
    return std::clamp(usableProcessors(), 1U, kMostThreads);
}

TableReadResult readRuns(RunSource& source, std::string_view fileName, std::string_view siteName,
                         std::int64_t firstLine, const TableOptions& options,
                         const TableReadPlan& plan) {
    TableReadResult result;
    RunPointer first = std::make_unique<Run>();
    source.fill(*first, false);
    // One byte-order mark, at the start of the file; a second one is the header's own text.
    if (first->text.starts_with(kUtf8ByteOrderMark)) {
        first->text.remove_prefix(kUtf8ByteOrderMark.size());
    }
    // The header is sought in the first kLongestRow bytes after the blank lines, as often as
    // what is read of them has doubled: each byte is read a few times at most.
    std::optional<Header> header;
    LeadingBlanks blanks;
    std::size_t triedAt = 0;
    for (;;) {
        blanks.drop(first->text);
        const std::string_view text = first->text;
        if (blanks.tooLong || text.size() > kLongestRow) {
            if (!blanks.tooLong) {
                header = findHeader(text.substr(0, kLongestRow), false, fileName, options,
                                    result.error, result.faultyHeader);
            }
            if (!header && !result.error) {
                result.error = headerTooLongMessage(fileName);
                result.faultyHeader = true;
            }
            break;
        }
        if (source.ended() || (blanks.filled && text.size() >= 2 * triedAt)) {
            triedAt = text.size();
            header = findHeader(text, source.ended(), fileName, options, result.error,
                                result.faultyHeader);
            if (header || result.error) {
                break;
            }
        }
        source.fill(*first, true);  // the header may go on past the first run
    }
    if (!header) {
        return result;
    }
    header->rowsLine += blanks.lines + (firstLine - 1);
    if (headerStops(*header, fileName, result)) {
        return result;
    }
    first->text.remove_prefix(header->end);

    const unsigned threads = plan.threads != 0 ? plan.threads : defaultThreads();
    const RowRules rules{header->columns, options.monthFirst, options.environment};
    SharedSites sites;
    RunWorkspaces workspaces;
    const bool bySite = header->columns.site.has_value();
    const ReadContext context{
        *header,
        {rules, header->separator, bySite ? &sites : nullptr, &workspaces, header->names},
        fileName,
        siteName,
        options.monthFirst,
        options.environment};
    // As for the data file: one run a thread, one being filled, one merging. A thread that
    // finishes ahead of the run before it waits for the merge instead of holding a second run's
    // text and rows (16 MB more on 15 threads, no faster).
    TableMerge merger{context, threads};
    OrderedRuns<Run, TableMerge> merge{merger, std::size_t{threads} + 2};
    const auto readAndCheck = [&](Run& run) { run.readAndCheck(source, context.reading); };
    std::size_t index = 0;
    // The first run is not one the merge handed out: it takes it over.
    RunPointer pending = merge.takeRun();
    pending.swap(first);

    if (threads == 1) {
        for (;;) {
            readAndCheck(*pending);
            merge.handIn(index++, std::move(pending));
            if (merge.stopped()) {
                break;
            }
            pending = merge.takeRun();
            if (!source.take(*pending)) {
                merge.handIn(index++, std::move(pending));  // an empty run, for the order
                break;
            }
        }
        merge.finish();
        return merger.result();
    }

    // Each run is read and checked on a thread of its own; a table of one run is checked
    // here, with no thread started at all.
    {
        TaskThreads checking{threads};
        const auto handOut = [&](RunPointer run, std::size_t at) {
            Run* const checked = run.release();  // the merge owns it now
            checking.run([&merge, &readAndCheck, checked, at] {
                readAndCheck(*checked);
                merge.handIn(at, RunPointer{checked});
            });
        };
        for (;;) {
            RunPointer next = merge.takeRun();
            if (merge.stopped() || !source.take(*next)) {
                merge.handIn(index + 1, std::move(next));  // an empty run, for the order
                break;
            }
            handOut(std::move(pending), index++);
            pending = std::move(next);
        }
        if (index > 0) {
            handOut(std::move(pending), index);
        } else {
            readAndCheck(*pending);
            merge.handIn(index, std::move(pending));
        }
    }
    merge.finish();
    return merger.result();
}

}  // namespace

void SampleStorageRelease::operator()(MacSample* samples) const {
    ::operator delete(samples);  // samples need no destruction: they are trivially copyable
}

TableReadResult readSampleTable(const TableSource& source, const TableOptions& options,
                                const TableReadPlan& plan) {
    TextRuns runs{source.text, plan.runBytes};
    return readRuns(runs, source.fileName, source.siteName, source.firstLine, options, plan);
}

TableReadResult readSampleTableFile(const std::string& path, std::string_view siteName,
                                    const TableOptions& options, const TableReadPlan& plan) {
    OpenedInput input{path};
    return readSampleTableFile(input, siteName, options, plan);
}

TableReadResult readSampleTableFile(OpenedInput& input, std::string_view siteName,
                                    const TableOptions& options, const TableReadPlan& plan) {
    const std::string& path = input.name();
    if (input.failure()) {
        TableReadResult result;
        result.error =
            TableMessage{"Error opening MAC data file " + path + ": " + *input.failure(), "Error"};
        return result;
    }
    if (!input.regular()) {
        // Read once, and kept: the table is read from memory.
        const std::optional<std::string_view> text = input.wholeText();
        if (!text) {
            TableReadResult failed;
            failed.error = TableMessage{
                input.heldError() != 0
                    ? "Error reading MAC data file " + path + ": " +
                          systemErrorText(input.heldError())
                    : "MAC data file " + path + " holds more than " +
                          std::to_string(kHeldInputLimit >> 20U) +
                          " MiB, too much to keep in memory and read again as a sample table; "
                          "save it to a file and name that",
                "Error"};
            return failed;
        }
        return readSampleTable({*text, path, siteName}, options, plan);
    }
    // Read up to the size the file had when it was opened.
    FileRuns runs{input.descriptor(), input.size(), plan.runBytes};
    TableReadResult result = readRuns(runs, path, siteName, 1, options, plan);
    if (const int failure = runs.readError(); failure != 0) {
        // What was read before the failure is not the table: nothing of it is kept.
        TableReadResult failed;
        failed.isTable = result.isTable;
        failed.error = TableMessage{
            "Error reading MAC data file " + path + ": " + systemErrorText(failure), "Error"};
        return failed;
    }
    return result;
}

}  // namespace kelpwise
