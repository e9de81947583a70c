#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "common/text_file.h"

namespace kelpwise {

// How a file is read: cut into chunks of whole lines of about chunkBytes, each chunk's rows
// parsed by a worker, and the chunks merged in the order of the file. Workers: up to
// `threads` (0: one a processor this process may run on, up to 16; 1: everything on the
// calling thread). However a file is cut up, the outcome is the same.
struct ChunkPlan {
    std::size_t chunkBytes = 0;  // 0: as suits the number of workers (chunkBytesOf)
    unsigned threads = 0;
};

// The number of workers `plan` asks for.
[[nodiscard]] unsigned chunkWorkers(const ChunkPlan& plan);
// The size of `plan`'s chunks: by default 1 MiB, so that many workers share a file, and 4 MiB
// for one, which then keeps fewer and longer pieces of each site. (A table read by several
// workers is cut smaller: see table_reader.cpp.)
[[nodiscard]] std::size_t chunkBytesOf(const ChunkPlan& plan);

// Why the reading of a file ended: at its end (None), at a read that failed (readError its
// error number), or before a line longer than the limit.
struct ChunksEnd {
    ReadStop stop = ReadStop::None;
    int readError = 0;
};

// The bytes of one chunk: cut out of a text in memory, or read from a file by the worker that
// parses it, into a buffer the chunk keeps for the next time it is used.
struct Chunk {
    std::unique_ptr<char[]> buffer;
    std::size_t capacity = 0;
    std::string_view text;  // whole lines (the last one perhaps without its line end)
    // A file's: the chunk's lines are those that begin in [from, to).
    std::uint64_t from = 0;
    std::uint64_t to = 0;
    std::optional<ChunksEnd> end;  // set when nothing of the file lies after the chunk

    // Room for `size` bytes, the first `kept` of which stay.
    void reserve(std::size_t size, std::size_t kept);
};

// Where chunks come from. `take` is called for one chunk at a time, in the order of the file,
// on any worker; `read` then on the worker that parses the chunk.
class ChunkSource {
public:
    virtual ~ChunkSource() = default;
    // The next chunk, or false when nothing is left.
    virtual bool take(Chunk& chunk) = 0;
    virtual void read(Chunk& /*chunk*/) {}
};

// Chunks cut out of a text in memory, each at the first line end past chunkBytes.
class TextChunks final : public ChunkSource {
public:
    TextChunks(std::string_view text, std::size_t chunkBytes)
        : rest_(text), chunkBytes_(std::max<std::size_t>(chunkBytes, 1)) {}
    bool take(Chunk& chunk) override;

private:
    std::string_view rest_;
    std::size_t chunkBytes_;
};

// Chunks of an open file from byte `from` (where a line begins) up to the size it had when it
// was opened: chunk k holds the lines that begin in its stretch of chunkBytes, each read to its
// own line end, past the stretch if need be. A read that fails ends the file there, and
// readError() tells. A line longer than `lineLimit` (as LineReader counts it) ends the file
// before it, and is never read whole; the chunk's `end` says which of the two ended it, and,
// as LineReader does, a line cut off by a failed read is no line. The bytes after a chunk's
// text are readable up to LineReader::kPadding past it.
class FileChunks final : public ChunkSource {
public:
    FileChunks(int file, std::uint64_t from, std::uint64_t size, std::size_t chunkBytes,
               std::size_t lineLimit = std::numeric_limits<std::size_t>::max())
        : file_(file),
          start_(from),
          next_(from),
          size_(size),
          // A line that begins and ends in one stretch is then never too long: only the last
          // line a chunk reads on for needs measuring.
          chunkBytes_(std::clamp<std::size_t>(chunkBytes, 1, std::max<std::size_t>(lineLimit, 1))),
          lineLimit_(lineLimit) {}
    bool take(Chunk& chunk) override;
    void read(Chunk& chunk) override;
    // The system's error number of the first read that failed, or 0.
    [[nodiscard]] int readError() const { return readError_.load(); }

    // Reads up to `size` bytes at `at`: fewer only at the end of the file (as it was opened)
    // or at a failure, and `ended` is then set; `failure`, if given, gets the error number of
    // a read that failed.
    std::size_t readAt(char* into, std::size_t size, std::uint64_t at, bool& ended,
                       int* failure = nullptr) const;

private:
    int file_;
    std::uint64_t start_;
    std::uint64_t next_;
    std::uint64_t size_;
    std::size_t chunkBytes_;
    std::size_t lineLimit_;
    mutable std::atomic<int> readError_{0};
};

namespace detail {

// One file's chunks read by up to `workers` threads, the calling one among them. Each worker
// takes the next chunk in turn, reads and parses it, and hands it in; a worker that finds the
// next chunk in file order handed in, and no other merging, merges it and every one after it
// that is waiting, so merging is spread over the workers too. One chunk a worker and two more
// may be out at a time (one alone merges each before it takes the next): a worker ahead of the
// merge waits instead of holding more. Each worker starts the next once it has a chunk, so a
// file of few chunks starts few threads.
template <typename Format>
class ChunkReading {
public:
    ChunkReading(ChunkSource& source, Format& format, std::int64_t firstLine,
                 std::size_t longestRecord, unsigned workers)
        : source_(source),
          format_(format),
          nextLine_(firstLine),
          longestRecord_(longestRecord),
          workers_(workers),
          slots_(workers == 1 ? 1 : std::size_t{workers} + 2) {}

    ChunksEnd run() {
        work();  // returns once every worker has ended: every chunk taken is merged
        if (failure_) {
            std::rethrow_exception(failure_);
        }
        // A record still open ran to the end of the file in its quotes (unless an error in the
        // rows before it ended the reading: then it is never looked at).
        if (!carry_.empty()) {
            format_.recordUnclosed(carryLine_);
        }
        return end_;
    }

private:
    // Where chunk i is read, parsed and merged: slot i % slots_.size(), whose buffer and rows
    // are kept for the chunks after.
    struct Slot {
        Chunk chunk;
        typename Format::Rows rows;
        std::exception_ptr failure;  // taking, reading or parsing it threw: its merge throws it
        std::atomic<bool> parsed = false;
    };
    Slot& slotOf(std::size_t index) { return slots_[index % slots_.size()]; }

    void work() noexcept {
        std::jthread next;  // the worker this one starts, joined before this one ends
        bool first = true;
        while (const std::optional<std::size_t> index = take()) {
            Slot& slot = slotOf(*index);
            try {
                if (std::exchange(first, false) && started_.fetch_add(1) < workers_) {
                    try {
                        next = std::jthread{[this] { work(); }};
                    } catch (const std::system_error&) {
                        // no more threads to be had: those there are read the rest
                    }
                }
                if (!slot.failure) {
                    source_.read(slot.chunk);
                    format_.parse(slot.chunk.text, slot.rows);
                }
            } catch (...) {
                slot.failure = std::current_exception();
            }
            handIn(slot);
        }
    }

    // The next chunk of the file, once its slot is free; none when the chunks have run out or
    // the reading has stopped. A worker waits for room holding the lock, as no chunk after
    // this one has room either.
    std::optional<std::size_t> take() noexcept {
        const std::lock_guard lock{taking_};
        for (std::size_t merged = merged_; taken_ >= merged + slots_.size(); merged = merged_) {
            merged_.wait(merged);
        }
        if (ranOut_ || stopped_) {
            return std::nullopt;
        }
        Slot& slot = slotOf(taken_);
        try {
            if (!source_.take(slot.chunk)) {
                ranOut_ = true;
                return std::nullopt;
            }
        } catch (...) {
            slot.failure = std::current_exception();  // its merge throws it, in order
            ranOut_ = true;
        }
        return taken_++;
    }

    // Merges, while no other worker is, the next chunks in order that have been handed in.
    void handIn(Slot& slot) noexcept {
        slot.parsed = true;
        while (!merging_.exchange(true)) {
            for (Slot* next = &slotOf(merged_); next->parsed; next = &slotOf(merged_)) {
                try {
                    stopped_ = stopped_ || !merge(*next);
                } catch (...) {
                    failure_ = std::current_exception();  // the first: nothing after it is merged
                    stopped_ = true;
                }
                format_.clear(next->rows);
                next->chunk.end.reset();
                next->failure = nullptr;
                next->parsed = false;
                ++merged_;
                merged_.notify_all();
            }
            merging_ = false;
            // A chunk handed in while this worker was letting go is merged by it all the same.
            if (!slotOf(merged_).parsed) {
                return;
            }
        }
    }

    // Merges the next chunk in file order; false when nothing after it counts.
    bool merge(Slot& slot) {
        if (slot.failure) {
            std::rethrow_exception(slot.failure);
        }
        const Chunk& chunk = slot.chunk;
        std::int64_t firstLine = nextLine_;
        std::string joined;  // the record carried over and this chunk, parsed again
        std::string_view text = chunk.text;
        if (!carry_.empty()) {
            if (!format_.endOfOpenRecord(text)) {
                if (carry_.size() + text.size() > longestRecord_) {
                    format_.recordTooLong(carryLine_);
                    carry_.clear();
                    return false;
                }
                carry_ += text;  // each byte is looked at a few times at most
                return goesOn(chunk);
            }
            joined.swap(carry_);
            joined += text;
            text = joined;
            format_.clear(slot.rows);
            format_.parse(text, slot.rows);
            firstLine = carryLine_;
        }
        if (!format_.merge(slot.rows, firstLine)) {
            return false;
        }
        nextLine_ = firstLine + slot.rows.lines;
        if (slot.rows.unfinished) {
            carry_.assign(text.substr(*slot.rows.unfinished));
            carryLine_ = firstLine + slot.rows.unfinishedLine - 1;
        }
        return goesOn(chunk);  // whatever later chunks read lies past where the file ended
    }

    // Whether the file goes on after `chunk`; where it does not, notes why.
    bool goesOn(const Chunk& chunk) {
        end_ = chunk.end.value_or(end_);
        return !chunk.end;
    }

    ChunkSource& source_;
    Format& format_;
    // The merge's, touched by the one worker merging.
    std::int64_t nextLine_;
    const std::size_t longestRecord_;
    std::string carry_;  // a record that a chunk's end cut inside its quotes
    std::int64_t carryLine_ = 0;
    ChunksEnd end_;
    std::exception_ptr failure_;

    const unsigned workers_;
    std::atomic<unsigned> started_ = 1;  // workers started, the calling one first
    std::vector<Slot> slots_;
    std::mutex taking_;  // held while a chunk is taken: in file order
    std::size_t taken_ = 0;
    bool ranOut_ = false;
    std::atomic<std::size_t> merged_ = 0;
    std::atomic<bool> merging_ = false;
    std::atomic<bool> stopped_ = false;
};

}  // namespace detail

// Reads the chunks of `source` through `format`, which knows one kind of file's rows:
//
//   typename Format::Rows   what parsing a chunk gives, kept from chunk to chunk; it has
//                           `std::int64_t lines` (the line ends parsed), and
//                           `std::optional<std::size_t> unfinished` with `std::int64_t
//                           unfinishedLine`: where the chunk's last record begins, and its line,
//                           when the chunk ends inside its quotes
//   void parse(std::string_view text, Rows&) const    on any worker, at once on several
//   void clear(Rows&) const
//   std::optional<std::size_t> endOfOpenRecord(std::string_view text) const
//                           where a record begun in the chunks before ends in `text`
//   bool merge(Rows&, std::int64_t firstLine)   in file order, one chunk at a time: the rows
//                           of the chunk whose first line is `firstLine`; false when nothing
//                           after them counts (an error that stops the reading)
//   void recordTooLong(std::int64_t line), void recordUnclosed(std::int64_t line)
//                           a record begun on `line` that runs on past the longest a record
//                           may be, or to the end of the file inside its quotes (told after
//                           the last chunk, even when a merge has ended the reading)
//
// A chunk that begins inside the quotes of the chunk before's last record is parsed again on
// the merging thread, from that record's start, once the record ends. What a parse or a merge
// throws is thrown here, once every chunk in flight is done.
template <typename Format>
ChunksEnd readChunks(ChunkSource& source, Format& format, std::int64_t firstLine,
                     const ChunkPlan& plan, std::size_t longestRecord) {
    return detail::ChunkReading<Format>{source, format, firstLine, longestRecord,
                                        chunkWorkers(plan)}
        .run();
}

}  // namespace kelpwise
