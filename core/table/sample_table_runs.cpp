#include "table/sample_table_runs.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <numeric>
#include <stdexcept>

#include "common/huge_pages.h"
#include "table/csv_records.h"

namespace kelpwise {

void Run::clearResults() {
    found = {};
    lines = 0;
    fault.reset();
    unfinished.reset();
    failure = nullptr;
}

void Run::readAndCheck(RunSource& source, const RowReading& reading) noexcept {
    readFailure = nullptr;
    endedFile = false;
    try {
        source.read(*this);
    } catch (...) {
        readFailure = std::current_exception();  // the merge reports it, in order
        return;
    }
    check(reading);
}

void RowMemoryRelease::operator()(RowSample* rows) const {
    ::operator delete(rows);  // rows need no destruction: they are trivially copyable
}

RowMemory rowMemory(std::size_t rows) {
    return RowMemory{static_cast<RowSample*>(::operator new(rows * sizeof(RowSample)))};
}

std::span<RowSample> RowBlocks::room(std::size_t most) {
    if (left_ < most) {
        // Each block twice the one before, up to a limit: a small table takes little memory.
        constexpr std::size_t kLargestBlock = (std::size_t{32} << 20) / sizeof(RowSample);
        const std::size_t size = std::max(most, std::min(2 * lastSize_, kLargestBlock));
        blocks_.push_back(rowMemory(size));
        adviseHugePages(blocks_.back().get(), size * sizeof(RowSample));
        free_ = blocks_.back().get();
        left_ = size;
        lastSize_ = size;
    }
    return {free_, most};
}

void RowBlocks::keep(std::size_t used) {
    free_ += used;
    left_ -= used;
}

RunWorkspace& RunWorkspaces::forThisThread() {
    const std::lock_guard lock{mutex_};
    std::unique_ptr<RunWorkspace>& workspace = workspaces_[std::this_thread::get_id()];
    if (!workspace) {
        workspace = std::make_unique<RunWorkspace>();
    }
    return *workspace;
}

namespace {

// Whether every field of `record` is blank, when the fields split out of it were.
bool isBlankWholeRecord(std::string_view record, char separator) {
    CsvRecords records{record, separator};
    std::vector<std::string_view> fields;
    return records.next(fields) && isBlankRecord(fields);
}

// Whether a row's fields (the first of them, when the rest were left out) are the header's.
bool repeatsHeader(std::span<const std::string_view> fields, bool moreLeftOut,
                   std::span<const std::string> header) {
    if (fields.empty() || header.empty() || fields.front() != header.front() ||
        fields.size() > header.size() || (!moreLeftOut && fields.size() != header.size())) {
        return false;
    }
    return std::equal(fields.begin(), fields.end(), header.begin());
}

}  // namespace

void sortNumbers(std::vector<std::uint32_t>& numbers, std::vector<std::uint32_t>& scratch) {
    std::uint64_t most = 0;
    for (const std::uint32_t number : numbers) {
        most = std::max<std::uint64_t>(most, number);
    }
    constexpr unsigned kBits = 11;
    constexpr std::uint32_t kDigit = (std::uint32_t{1} << kBits) - 1;
    scratch.resize(numbers.size());
    for (unsigned shift = 0; (most >> shift) != 0; shift += kBits) {
        std::array<std::uint32_t, kDigit + 1> starts{};
        for (const std::uint32_t number : numbers) {
            ++starts[(number >> shift) & kDigit];
        }
        std::exclusive_scan(starts.begin(), starts.end(), starts.begin(), 0U);
        for (const std::uint32_t number : numbers) {
            scratch[starts[(number >> shift) & kDigit]++] = number;
        }
        numbers.swap(scratch);
    }
}

void Run::noteLeftOut(const RowRead& row, const RowReading& reading, SiteCache& cache) {
    const std::uint32_t number =
        reading.sites != nullptr ? cache.numberOf(row.site, siteNameHash(row.site), *reading.sites)
                                 : 0;
    found.leftOut.emplace_back(number, row.skip);
    std::vector<std::string>& seen = found.otherParameters;
    if (row.skip == RowSkip::OtherParameter && seen.size() < kListedParameters &&
        std::find(seen.begin(), seen.end(), row.parameter) == seen.end()) {
        seen.emplace_back(row.parameter);
    }
}

void Run::check(const RowReading& reading) noexcept {
    RunWorkspace& workspace = reading.workspaces->forThisThread();
    std::vector<std::uint32_t>& rowsOf = workspace.rowsOf;
    std::vector<std::uint8_t>& faulted = workspace.faulted;
    try {
        if (workspace.readSize < text.size() / kShortestRow + 1) {
            workspace.readSize = text.size() / kShortestRow + 1;
            workspace.read = rowMemory(workspace.readSize);
        }
        RowSample* read = workspace.read.get();
        std::size_t used = 0;
        CsvRecords records{text, reading.separator};
        records.dropByteOrderMarks();
        // The fields after the last a row needs are not split.
        const std::size_t needed = reading.rules.fieldsNeeded();
        std::vector<std::string_view> fields;
        RowRead row;
        SiteCache& cache = workspace.sites;
        // A row whose site is yet to be found.
        std::string_view pendingSite;
        std::uint64_t pendingHash = 0;
        RowSample* pending = nullptr;
        const auto countPending = [&] {
            if (pending != nullptr) {
                pending->site |= cache.numberOf(pendingSite, pendingHash, *reading.sites);
                pending = nullptr;
            }
        };
        while (records.next(fields, needed)) {
            if (records.record().size() > kLongestRow) {
                fault = RowFault{RowFaultKind::TooLong, records.recordLine(), {}, false};
                break;
            }
            if (records.unterminatedQuote()) {
                unfinished = static_cast<std::size_t>(records.recordStart() - text.data());
                unfinishedLine = records.recordLine();
                break;
            }
            if (isBlankRecord(fields) &&
                (!records.fieldsLeftOut() ||
                 isBlankWholeRecord(records.record(), reading.separator))) {
                continue;
            }
            if (repeatsHeader(fields, records.fieldsLeftOut(), reading.header)) {
                continue;
            }
            if (used == workspace.readSize) {  // more rows than the bound: never, but safe
                countPending();
                RowMemory more = rowMemory(2 * used);
                std::copy_n(read, used, more.get());
                workspace.read = std::move(more);
                workspace.readSize = 2 * used;
                read = workspace.read.get();
            }
            RowSample& sample = *std::construct_at(read + used);
            if (std::optional<RowFault> bad = reading.rules.read(fields, sample, row)) {
                bad->line = records.recordLine();
                bad->shortRecord = reading.sites != nullptr && fields.size() < needed;
                if (reading.sites == nullptr || !failsItsSiteOnly(bad->kind) || bad->shortRecord) {
                    fault = std::move(bad);
                    break;
                }
                // The site's first bad row in the run is kept; the run reads on.
                countPending();
                const std::uint32_t number =
                    cache.numberOf(row.site, siteNameHash(row.site), *reading.sites);
                if (number >= faulted.size()) {
                    faulted.resize(std::max<std::size_t>(number + 1, 2 * faulted.size()));
                }
                if (faulted[number] == 0) {
                    faulted[number] = 1;
                    found.siteFaults.push_back(
                        {number, static_cast<std::uint32_t>(used), std::move(*bad)});
                }
                continue;
            }
            if (row.skip != RowSkip::None) {
                noteLeftOut(row, reading, cache);
                continue;
            }
            sample.site = std::uint32_t{row.order} << kOrderShift;
            if (reading.sites != nullptr) {
                // The row's site is found once the next row is read, its memory asked for now;
                // the row before's is found first, as the sites are numbered in order. A site
                // copied out of the text is found at once: the copy lasts only for its record.
                const std::uint64_t hash = siteNameHash(row.site);
                reading.sites->prefetch(hash);
                countPending();
                pendingSite = row.site;
                pendingHash = hash;
                pending = &sample;
                const std::less<const char*> before;
                if (before(row.site.data(), text.data()) ||
                    !before(row.site.data(), text.data() + text.size())) {
                    countPending();
                }
            }  // else the one site, numbered 0
            ++used;
        }
        countPending();
        lines = records.nextLine() - 1;

        // The rows of each site, the sites in order of first row: in a pass of their own, which
        // waits for no row's site. A site's bad row counts as a row of it for that order.
        std::uint32_t most = 0;
        std::size_t nextFault = 0;
        const auto faultsUpTo = [&](std::size_t position) {
            for (; nextFault < found.siteFaults.size() &&
                   found.siteFaults[nextFault].position <= position;
                 ++nextFault) {
                const std::uint32_t number = found.siteFaults[nextFault].number;
                if (number >= rowsOf.size()) {
                    rowsOf.resize(std::max<std::size_t>(number + 1, 2 * rowsOf.size()));
                }
                if (rowsOf[number] == 0) {
                    found.firstSeen.push_back(number);
                    most = std::max(most, number);
                }
                faulted[number] = 2;
            }
        };
        const std::size_t faults = found.siteFaults.size();
        for (std::size_t i = 0; i < used; ++i) {
            if (nextFault < faults) {
                faultsUpTo(i);
            }
            const std::uint32_t number = read[i].site & kSiteMask;
            if (number >= rowsOf.size()) {
                rowsOf.resize(std::max<std::size_t>(number + 1, 2 * rowsOf.size()));
            }
            if (rowsOf[number] == 0 && (number >= faulted.size() || faulted[number] != 2)) {
                found.firstSeen.push_back(number);
                most = std::max(most, number);
            }
            if (++rowsOf[number] == 0) {
                throw std::length_error{"more rows than a table can hold"};
            }
        }
        faultsUpTo(used);

        // The rows into their groups, each site's where the sites before it in the order of
        // their numbers end: through the counts by number where the numbers are close
        // together, else through the numbers put in order.
        std::vector<std::uint32_t>& next = workspace.next;
        next.resize(rowsOf.size());
        std::uint32_t first = 0;
        const auto group = [&](std::uint32_t number) {
            found.groups.push_back({number, first});
            next[number] = first;
            first += rowsOf[number];
        };
        const std::size_t sites = found.firstSeen.size();
        found.groups.reserve(sites + 1);
        if (most < 4 * sites + 1024) {
            for (std::uint32_t number = 0; sites > 0 && number <= most; ++number) {
                if (rowsOf[number] != 0) {
                    group(number);
                }
            }
        } else {
            std::vector<std::uint32_t> numbers = found.firstSeen;
            sortNumbers(numbers, workspace.scratch);
            std::for_each(numbers.begin(), numbers.end(), group);
        }
        found.groups.push_back({UINT32_MAX, first});
        const std::span<RowSample> rows = workspace.rows.room(used);
        for (std::size_t i = 0; i < used; ++i) {
            rows[next[read[i].site & kSiteMask]++] = read[i];
        }
        workspace.rows.keep(used);
        found.rows = rows;
    } catch (...) {
        failure = std::current_exception();  // the merge reports it, in order
    }
    for (const std::uint32_t number : found.firstSeen) {
        rowsOf[number] = 0;  // clear for the next run
    }
    for (const SiteFault& each : found.siteFaults) {
        faulted[each.number] = 0;
    }
}

namespace {

// The end of the whole lines in the first `atMost` bytes of `text`, or of its first line when
// that is longer, or all of `text` when no line end ends it.
std::size_t wholeLinesEnd(std::string_view text, std::size_t atMost) {
    const std::size_t last = text.substr(0, atMost).rfind('\n');
    const std::size_t end = last != std::string_view::npos ? last : text.find('\n', atMost);
    return end != std::string_view::npos ? end + 1 : text.size();
}

}  // namespace

bool TextRuns::fill(Run& run, bool more) {
    if (rest_.empty()) {
        run.text = more ? run.text : std::string_view{};
        return false;
    }
    const std::size_t end = wholeLinesEnd(rest_, runBytes_);
    // The text is handed out in order, so what is added follows the run's text in memory.
    run.text =
        more ? std::string_view{run.text.data(), run.text.size() + end} : rest_.substr(0, end);
    rest_.remove_prefix(end);
    return true;
}

std::size_t FileRuns::readAt(char* into, std::size_t size, std::uint64_t at, bool& ended) const {
    // Nothing past the size the file had when it was opened: what is appended is not read.
    if (at >= size_ || size_ - at < size) {
        size = at >= size_ ? 0 : static_cast<std::size_t>(size_ - at);
        ended = true;
    }
    std::size_t got = 0;
    while (got < size) {
        const ssize_t read = ::pread(file_, into + got, size - got, static_cast<off_t>(at + got));
        if (read > 0) {
            got += static_cast<std::size_t>(read);
        } else if (read < 0 && errno == EINTR) {
            continue;
        } else {
            if (read < 0) {
                int none = 0;
                readError_.compare_exchange_strong(none, errno);
            }
            ended = true;  // the end of the file, or a failure: the reading stops there
            break;
        }
    }
    return got;
}

void ReadBuffer::grow(std::size_t size, std::size_t kept) {
    if (size > size_) {
        std::unique_ptr<char[]> larger = std::make_unique_for_overwrite<char[]>(size);
        std::copy_n(bytes_.get(), kept, larger.get());
        bytes_ = std::move(larger);
        size_ = size;
    }
}

bool FileRuns::fill(Run& run, bool more) {
    // `used` is how much of the buffer holds text.
    std::size_t used = more ? run.text.size() : 0;
    if (more && run.text.data() != run.buffer.data()) {
        // The text was cut in front (a byte-order mark, a header): it is moved to the front.
        std::memmove(run.buffer.data(), run.text.data(), run.text.size());
    }
    const std::size_t kept = used;
    for (;;) {
        const std::size_t before = used;
        if (run.buffer.size() < used + runBytes_) {
            run.buffer.grow(std::max(used + runBytes_, 2 * run.buffer.size()), used);
        }
        used += readAt(run.buffer.data() + used, runBytes_, next_ + (used - kept), ended_);
        const std::size_t lineEnd = run.buffer.first(used).rfind('\n');
        if (ended_ || (lineEnd != std::string_view::npos && lineEnd >= before)) {
            used = ended_ ? used : lineEnd + 1;  // what follows the last line end is read again
            next_ += used - kept;
            run.text = run.buffer.first(used);
            return used > 0;
        }
        // A line longer than the block: read on until it ends.
    }
}

bool FileRuns::take(Run& run) {
    if (ended_ || lastTaken_) {
        return false;
    }
    // Stretches of runBytes up to the size the file had; the last one to that size.
    run.toRead = true;
    run.from = next_;
    run.to = size_ > next_ && size_ - next_ > runBytes_ ? next_ + runBytes_ : UINT64_MAX;
    lastTaken_ = run.to == UINT64_MAX;
    next_ = run.to;
    return true;
}

void FileRuns::read(Run& run) {
    if (!run.toRead) {
        return;
    }
    run.toRead = false;
    // From the byte before the stretch: its lines are those that begin after a line end there
    // or further on, and each goes on to its own line end, past the stretch if need be (a
    // little more is read at a time, then more each time, for a line that goes on and on).
    ReadBuffer& buffer = run.buffer;
    const std::uint64_t start = run.from - 1;  // the header's lines come before any stretch
    const bool toTheEnd = run.to == UINT64_MAX;
    const std::size_t stretch = toTheEnd ? runBytes_ + 1 : static_cast<std::size_t>(run.to - start);
    constexpr std::size_t kFirstMore = 4096;
    std::size_t more = kFirstMore;
    bool ended = false;
    buffer.grow(stretch + more, 0);
    std::size_t used = readAt(buffer.data(), stretch, start, ended);
    const auto readMore = [&] {
        if (buffer.size() < used + more) {
            buffer.grow(std::max(used + more, buffer.size() + buffer.size() / 2), used);
        }
        used += readAt(buffer.data() + used, more, start + used, ended);
        more = std::min(2 * more, std::max(runBytes_, kFirstMore));
    };
    // The first line end at or after `from` in what is read, reading on to find it; or, at
    // the end of the file, the end of what is read.
    const auto lineEndFrom = [&](std::size_t from) {
        for (;;) {
            const std::size_t found = buffer.first(used).find('\n', from);
            if (found != std::string_view::npos || ended) {
                return found;
            }
            from = std::max(from, used);
            readMore();
        }
    };

    // Where the first line begins: after a line end before the stretch's last byte (or, for
    // the last stretch, anywhere on).
    std::size_t begin = buffer.first(toTheEnd ? used : std::min(used, stretch - 1)).find('\n');
    if (toTheEnd && begin == std::string_view::npos) {
        begin = lineEndFrom(used);
    }
    if (begin == std::string_view::npos) {
        run.text = {};  // the stretch lies in a line that began before it
        run.endedFile = ended;
        return;
    }
    ++begin;
    std::size_t end = 0;
    if (toTheEnd) {
        while (!ended) {
            readMore();
        }
        end = used;
    } else {
        // The last line that begins in the stretch ends at the first line end from its last
        // byte on.
        const std::size_t lineEnd = lineEndFrom(std::max(begin, stretch - 1));
        end = lineEnd != std::string_view::npos ? lineEnd + 1 : used;
    }
    run.text = buffer.first(end).substr(begin);
    // Reading on for the last line may have met the end of the file after it: that ends the
    // reading only where the text goes on to it.
    run.endedFile = ended && end == used;
}

}  // namespace kelpwise
