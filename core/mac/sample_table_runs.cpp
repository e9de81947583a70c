#include "mac/sample_table_runs.h"

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <numeric>
#include <stdexcept>

#include "common/csv_records.h"
#include "common/huge_pages.h"

namespace kelpwise {

void Run::clearResults() {
    found = {};
    lines = 0;
    fault.reset();
    unfinished.reset();
    failure = nullptr;
}

void RowBlocks::Release::operator()(RowSample* rows) const {
    ::operator delete(rows);  // rows need no destruction: they are trivially copyable
}

std::span<RowSample> RowBlocks::room(std::size_t most) {
    if (left_ < most) {
        // Each block twice the one before, up to a limit: a small table takes little memory.
        constexpr std::size_t kLargestBlock = (std::size_t{32} << 20) / sizeof(RowSample);
        const std::size_t size = std::max(most, std::min(2 * lastSize_, kLargestBlock));
        blocks_.emplace_back(static_cast<RowSample*>(::operator new(size * sizeof(RowSample))));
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

}  // namespace

namespace {

// The indices of `sites` in the order of their numbers: a radix sort, eleven bits a pass.
void orderByNumber(std::span<const RunSite> sites, std::vector<std::uint32_t>& order,
                   std::vector<std::uint32_t>& scratch) {
    order.resize(sites.size());
    std::iota(order.begin(), order.end(), 0U);
    constexpr std::size_t kFewSites = 256;
    if (sites.size() < kFewSites) {
        std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
            return sites[a].number < sites[b].number;
        });
        return;
    }
    std::uint64_t most = 0;
    for (const RunSite& site : sites) {
        most = std::max<std::uint64_t>(most, site.number);
    }
    constexpr unsigned kBits = 11;
    constexpr std::uint32_t kDigit = (std::uint32_t{1} << kBits) - 1;
    scratch.resize(sites.size());
    for (unsigned shift = 0; (most >> shift) != 0; shift += kBits) {
        std::array<std::uint32_t, kDigit + 1> starts{};
        for (const std::uint32_t i : order) {
            ++starts[(sites[i].number >> shift) & kDigit];
        }
        std::exclusive_scan(starts.begin(), starts.end(), starts.begin(), 0U);
        for (const std::uint32_t i : order) {
            scratch[starts[(sites[i].number >> shift) & kDigit]++] = i;
        }
        order.swap(scratch);
    }
}

}  // namespace

void Run::check(const RowReading& reading) noexcept {
    try {
        RunWorkspace& workspace = reading.workspaces->forThisThread();
        std::vector<RowSample>& read = workspace.read;
        read.resize(std::max(read.size(), text.size() / kShortestRow + 1));
        std::size_t used = 0;
        CsvRecords records{text, reading.separator};
        // The fields after the last a row needs are not split.
        const std::size_t needed = reading.rules.fieldsNeeded();
        std::vector<std::string_view> fields;
        RowRead row;
        SiteCache* const cache = reading.sites != nullptr ? &workspace.sites : nullptr;
        // A row whose site is yet to be found.
        struct Pending {
            std::string_view site;
            std::uint64_t hash = 0;
            RowSample* sample = nullptr;
            SiteCache* cache;
            SharedSites* sites;
            void count() {
                if (sample != nullptr) {
                    sample->site |= cache->countRow(site, hash, *sites);
                    sample = nullptr;
                }
            }
        } pending{{}, 0, nullptr, cache, reading.sites};
        if (cache != nullptr) {
            cache->startRun(found.sites);
        } else {
            found.sites.push_back({});  // the one site
        }
        while (records.next(fields, needed)) {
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
            if (used == read.size()) {  // more rows than the bound: never, but safe
                pending.count();
                read.resize(2 * read.size());
            }
            RowSample& sample = read[used];  // its every field is written below
            if (std::optional<RowFault> bad = reading.rules.read(fields, sample, row)) {
                bad->line = records.recordLine();
                fault = std::move(bad);
                break;
            }
            sample.site = std::uint32_t{row.order} << kOrderShift;
            if (cache != nullptr) {
                // The row's site is found once the next row is read, its memory asked for now;
                // the row before's is found first, as the sites are numbered in order. A site
                // copied out of the text is found at once: the copy lasts only for its record.
                const std::uint64_t hash = siteNameHash(row.site);
                cache->prefetch(hash);
                pending.count();
                pending.site = row.site;
                pending.hash = hash;
                pending.sample = &sample;
                const std::less<const char*> before;
                if (before(row.site.data(), text.data()) ||
                    !before(row.site.data(), text.data() + text.size())) {
                    pending.count();
                }
            } else if (++found.sites[0].rows == 0) {
                throw std::length_error{"more rows than a table can hold"};
            }
            ++used;
        }
        pending.count();
        if (cache == nullptr && found.sites[0].rows == 0) {
            found.sites.clear();
        }
        lines = records.nextLine() - 1;

        // The rows into their groups, each site's where the sites before it in the order of
        // their numbers end.
        std::vector<std::uint32_t>& byNumber = workspace.byNumber;
        orderByNumber(found.sites, byNumber, workspace.scratch);
        std::vector<std::uint32_t>& next = workspace.next;
        next.resize(found.sites.size());
        found.groups.resize(found.sites.size() + 1);
        std::uint32_t first = 0;
        for (std::size_t g = 0; g < byNumber.size(); ++g) {
            const RunSite& site = found.sites[byNumber[g]];
            found.groups[g] = {site.number, first};
            next[byNumber[g]] = first;
            first += site.rows;
        }
        found.groups.back() = {UINT32_MAX, first};
        const std::span<RowSample> rows = workspace.rows.room(used);
        for (std::size_t i = 0; i < used; ++i) {
            rows[next[read[i].site & kSiteMask]++] = read[i];
        }
        workspace.rows.keep(used);
        found.rows = rows;
    } catch (...) {
        failure = std::current_exception();  // the merge reports it, in order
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

bool FileRuns::fill(Run& run, bool more) {
    // The buffer keeps its size from run to run (resizing would clear it each time); `used`
    // is how much of it holds text.
    std::size_t used = more ? run.text.size() : 0;
    if (more && run.text.data() != run.buffer.data()) {
        used = 0;  // the text was cut in front (a byte-order mark, a header): start it anew
        run.buffer.assign(run.text);
        used = run.buffer.size();
    }
    const auto room = [&](std::size_t bytes) {
        if (run.buffer.size() < used + bytes) {
            run.buffer.resize(std::max(used + bytes, 2 * run.buffer.size()));
        }
    };
    room(carry_.size());
    std::copy(carry_.begin(), carry_.end(), run.buffer.begin() + static_cast<std::ptrdiff_t>(used));
    used += carry_.size();
    carry_.clear();
    for (;;) {
        const std::size_t before = used;
        std::size_t lineEnd = std::string_view::npos;
        if (!fileEnded_) {
            room(runBytes_);
            in_.read(run.buffer.data() + used, static_cast<std::streamsize>(runBytes_));
            const auto got = static_cast<std::size_t>(in_.gcount());
            used += got;
            fileEnded_ = got < runBytes_ || !in_;
            lineEnd = std::string_view{run.buffer}.substr(0, used).rfind('\n');
        }
        if (fileEnded_ || (lineEnd != std::string_view::npos && lineEnd >= before)) {
            if (!fileEnded_) {
                carry_.assign(run.buffer, lineEnd + 1, used - lineEnd - 1);
                used = lineEnd + 1;
            }
            run.text = std::string_view{run.buffer}.substr(0, used);
            return used > 0;
        }
        // A line longer than the block: read on until it ends.
    }
}

}  // namespace kelpwise
