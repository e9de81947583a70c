#include "mac/sample_table_runs.h"

#include <algorithm>

#include "common/csv_records.h"

namespace kelpwise {

void Run::clearResults() {
    found.samples.clear();
    found.rows.clear();
    found.sites.clear();
    lines = 0;
    fault.reset();
    unfinished.reset();
    failure = nullptr;
}

namespace {

// Whether every field of `record` is blank, when the fields split out of it were.
bool isBlankWholeRecord(std::string_view record, char separator) {
    CsvRecords records{record, separator};
    std::vector<std::string_view> fields;
    return records.next(fields) && isBlankRecord(fields);
}

}  // namespace

void Run::check(const RowReading& reading) noexcept {
    try {
        found.samples.reserve(text.size() / kShortestRow + 1);
        found.rows.reserve(found.samples.capacity());
        CsvRecords records{text, reading.separator};
        // The fields after the last a row needs are not split.
        const std::size_t needed = reading.rules.fieldsNeeded();
        std::vector<std::string_view> fields;
        RowRead read;
        SiteCache* const cache =
            reading.sites != nullptr ? &reading.caches->forThisThread() : nullptr;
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
            MacSample& sample = found.samples.emplace_back();
            if (std::optional<RowFault> bad = reading.rules.read(fields, sample, read)) {
                found.samples.pop_back();
                bad->line = records.recordLine();
                fault = std::move(bad);
                break;
            }
            std::uint32_t site = 0;
            if (cache != nullptr) {
                site = cache->countRow(read.site, *reading.sites);
            } else {
                ++found.sites[0].rows;
            }
            found.rows.push_back(site | std::uint32_t{read.order} << kOrderShift);
        }
        if (cache != nullptr) {
            cache->finishRun();
        } else if (found.sites[0].rows == 0) {
            found.sites.clear();
        }
        lines = records.nextLine() - 1;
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
