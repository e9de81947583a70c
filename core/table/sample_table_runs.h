#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "table/mac_sample.h"
#include "table/sample_table_rows.h"
#include "table/sample_table_sites.h"

namespace kelpwise {

// A run (chunk) of a table's rows: whole lines, parsed independently, on any worker thread.

// No row with a date and a count is shorter than "1.1.2024,1" and its line end: an upper
// bound on a text's rows that needs no counting. Reserved capacity that is never written is
// not committed memory.
inline constexpr std::size_t kShortestRow = 11;

// A row's site as a run keeps it: its number in SharedSites and, in the top bits, what its
// date's order tells (kDayMonthForm, kEitherOrder).
inline constexpr unsigned kOrderShift = 30;
inline constexpr std::uint32_t kSiteMask = (std::uint32_t{1} << kOrderShift) - 1;
static_assert(SharedSites::kMostSites - 1 == kSiteMask);

// Memory for rows, not cleared: each row in it is made where it is first written.
struct RowMemoryRelease {
    void operator()(RowSample* rows) const;
};
using RowMemory = std::unique_ptr<RowSample[], RowMemoryRelease>;
[[nodiscard]] RowMemory rowMemory(std::size_t rows);

// Puts `numbers` in order: a radix sort, eleven bits a pass. `scratch` is working memory.
void sortNumbers(std::vector<std::uint32_t>& numbers, std::vector<std::uint32_t>& scratch);

// Room for the rows of runs, in blocks that one thread fills: the rows of a table take more
// memory than anything else read, and blocks this large get huge pages where the system gives
// them on request (fresh memory a small page at a time costs more than the writing).
class RowBlocks {
public:
    // Room for up to `most` rows, one after the other, valid as long as the blocks.
    [[nodiscard]] std::span<RowSample> room(std::size_t most);
    // Of the room given last, the first `used` rows are kept.
    void keep(std::size_t used);

private:
    std::vector<RowMemory> blocks_;
    RowSample* free_ = nullptr;  // in the last block
    std::size_t left_ = 0;
    std::size_t lastSize_ = 0;
};

// What a thread that checks runs keeps for the reading of one table.
struct RunWorkspace {
    SiteCache sites;
    RowBlocks rows;
    // A run's rows as they are read, before they are grouped by site: used again by every
    // run, so its memory is at hand.
    RowMemory read;
    std::size_t readSize = 0;
    // By site number: the run's rows of the site (0 between runs), and where the next of them
    // goes as they are grouped.
    std::vector<std::uint32_t> rowsOf;
    std::vector<std::uint32_t> next;
    std::vector<std::uint32_t> scratch;
    // By site number: whether the run has a bad row of the site (1), and whether that site is
    // among the run's sites in order of first row already (2); 0 between runs.
    std::vector<std::uint8_t> faulted;
};

// One RunWorkspace a thread; they hold the rows of every run until the reading ends.
class RunWorkspaces {
public:
    RunWorkspace& forThisThread();

private:
    std::mutex mutex_;
    std::unordered_map<std::thread::id, std::unique_ptr<RunWorkspace>> workspaces_;
};

// How the rows of every run are read.
struct RowReading {
    const RowRules& rules;
    char separator;
    SharedSites* sites;  // nullptr: the table has no site column
    RunWorkspaces* workspaces;
    // The header's names: a row that repeats them (a second export pasted below the first) is
    // passed over.
    std::span<const std::string> header;
};

// A run's rows of one site, where they begin among the run's rows.
struct RunGroup {
    std::uint32_t number = 0;  // the site's in SharedSites
    std::uint32_t first = 0;
};

// A run's first bad row of a site, in a table with a site column, where the site alone fails.
struct SiteFault {
    std::uint32_t number = 0;    // the site's in SharedSites
    std::uint32_t position = 0;  // how many of the run's good rows come before it
    RowFault fault;              // its line in the run
};

// What checking a run gives: its rows and their sites.
struct RunRows {
    // In a RowBlocks, grouped by site, the groups in the order of the sites' numbers: the
    // table's storage holds the sites in that order, so that each part of it is filled from
    // one stretch of each run. A row's `site` is the site's number.
    std::span<const RowSample> rows;
    std::vector<RunGroup> groups;  // by number, and a last one past them: no number, its end
    // The numbers of the sites in order of first row, a bad row of a site among them.
    std::vector<std::uint32_t> firstSeen;
    std::vector<SiteFault> siteFaults;  // in the order of their rows, one a site at most
    // Rows left out of an export (another parameter's, or without a result): their sites'
    // numbers and why, and the other parameters seen (each once, a few at most).
    std::vector<std::pair<std::uint32_t, RowSkip>> leftOut;
    std::vector<std::string> otherParameters;
};

// Bytes read from a file, in memory that is never cleared: it grows, keeping what it holds.
class ReadBuffer {
public:
    [[nodiscard]] char* data() { return bytes_.get(); }
    [[nodiscard]] std::size_t size() const { return size_; }
    [[nodiscard]] std::string_view first(std::size_t bytes) const { return {bytes_.get(), bytes}; }
    // Room for at least `size` bytes, of which the first `kept` stay as they are.
    void grow(std::size_t size, std::size_t kept);

private:
    std::unique_ptr<char[]> bytes_;
    std::size_t size_ = 0;
};

class RunSource;

struct Run {
    ReadBuffer buffer;      // the text of a run read from a file
    std::string_view text;  // the run's text: in `buffer`, or in the caller's text
    // The stretch of a file taken, to be read: the run's lines begin in [from, to).
    bool toRead = false;
    std::uint64_t from = 0;
    std::uint64_t to = 0;            // UINT64_MAX: to the end of the file
    bool endedFile = false;          // its reading ran into the end of the file, or failed
    std::exception_ptr readFailure;  // reading it threw
    RunRows found;
    std::int64_t lines = 0;  // the line ends in the text
    // The first row that stops the whole table, which ends the run; its line in it.
    std::optional<RowFault> fault;
    // Where the last record begins when the end of the run cut it inside quotes, and its line.
    std::optional<std::size_t> unfinished;
    std::int64_t unfinishedLine = 0;
    std::exception_ptr failure;  // checking it threw

    void clearResults();
    // Reads the run from `source` and checks the rows of its text; what it finds, or what
    // either throws, goes into the run.
    void readAndCheck(RunSource& source, const RowReading& reading) noexcept;
    // Checks the rows of `text`; what it finds, or what it throws, goes into the run.
    void check(const RowReading& reading) noexcept;

private:
    void noteLeftOut(const RowRead& row, const RowReading& reading, SiteCache& cache);
};

// Where runs come from: a text in memory, or a file read block by block.
class RunSource {
public:
    virtual ~RunSource() = default;
    // Gives `run` (or, with `more`, adds to its text) the next whole lines, about runBytes of
    // them or one longer line, or at the end all that is left; false when nothing is left.
    // For the first lines, which hold the header.
    virtual bool fill(Run& run, bool more) = 0;
    [[nodiscard]] virtual bool ended() const = 0;
    // After those, the next run is taken, in order, and then read, on any thread: false when
    // nothing is left to take.
    virtual bool take(Run& run) = 0;
    virtual void read(Run& run) = 0;
};

class TextRuns final : public RunSource {
public:
    TextRuns(std::string_view text, std::size_t runBytes) : rest_(text), runBytes_(runBytes) {}
    bool fill(Run& run, bool more) override;
    [[nodiscard]] bool ended() const override { return rest_.empty(); }
    bool take(Run& run) override { return fill(run, false); }
    void read(Run& /*run*/) override {}  // taking it cut it out of the text

private:
    std::string_view rest_;
    std::size_t runBytes_;
};

// A file read at given places (so that several threads read it at once, each its own part):
// a run taken is a stretch of about runBytes of the file, and its text the lines that begin in
// that stretch. Reading ends at the size the file had when it was opened (or where it ends
// sooner) or at a read that fails, as reading it from the start would.
class FileRuns final : public RunSource {
public:
    // Reads the open file `file` of `size` bytes (as the system tells it when opened).
    FileRuns(int file, std::uint64_t size, std::size_t runBytes)
        : file_(file), size_(size), runBytes_(std::max<std::size_t>(runBytes, 1)) {}
    bool fill(Run& run, bool more) override;
    [[nodiscard]] bool ended() const override { return ended_; }
    // The system's error number of the first read that failed, or 0: a failed read ends the
    // reading, and the table is then not read, never taken as ending there.
    [[nodiscard]] int readError() const { return readError_.load(); }
    bool take(Run& run) override;
    void read(Run& run) override;

private:
    // Reads up to `size` bytes at `at` into `into`: fewer only at the end of the file, or at a
    // failure (`ended` then set either way).
    std::size_t readAt(char* into, std::size_t size, std::uint64_t at, bool& ended) const;

    int file_;
    std::uint64_t size_;
    std::size_t runBytes_;
    std::uint64_t next_ = 0;  // where the lines not yet given begin
    bool ended_ = false;
    bool lastTaken_ = false;
    mutable std::atomic<int> readError_{0};  // set by whichever thread's read failed first
};

}  // namespace kelpwise
