#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "common/ordered_chunks.h"
#include "common/task_threads.h"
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

// The bytes of one chunk: cut out of a text in memory, or read from a file by the worker that
// parses it, into a buffer the chunk keeps for the next time it is used.
struct Chunk {
    std::unique_ptr<char[]> buffer;
    std::size_t capacity = 0;
    std::string_view text;  // whole lines (the last one perhaps without its line end)
    // A file's: the chunk's lines are those that begin in [from, to).
    std::uint64_t from = 0;
    std::uint64_t to = 0;
    bool toRead = false;
    bool last = false;   // nothing of the file lies after it (its end, or a read that failed)
    bool empty = false;  // no chunk at all: handed in only to keep the order
    // Why a file's chunk is the last: a read that failed (readError its error number), or a
    // line longer than the limit, which the chunk's text stops before; None at the end.
    ReadStop stop = ReadStop::None;
    int readError = 0;
    std::exception_ptr failure;  // reading or parsing it threw

    // Room for `size` bytes, the first `kept` of which stay.
    void reserve(std::size_t size, std::size_t kept);
};

// Where chunks come from. `take` is called on one thread, in the order of the file; `read`
// on the worker that then parses the chunk.
class ChunkSource {
public:
    virtual ~ChunkSource() = default;
    // The next chunk, or false when nothing is left.
    virtual bool take(Chunk& chunk) = 0;
    virtual void read(Chunk& chunk) = 0;
};

// Chunks cut out of a text in memory, each at the first line end past chunkBytes.
class TextChunks final : public ChunkSource {
public:
    TextChunks(std::string_view text, std::size_t chunkBytes)
        : rest_(text), chunkBytes_(std::max<std::size_t>(chunkBytes, 1)) {}
    bool take(Chunk& chunk) override;
    void read(Chunk& /*chunk*/) override {}

private:
    std::string_view rest_;
    std::size_t chunkBytes_;
};

// Chunks of an open file from byte `from` (where a line begins) up to the size it had when it
// was opened: chunk k holds the lines that begin in its stretch of chunkBytes, each read to its
// own line end, past the stretch if need be. A read that fails ends the file there, and
// readError() tells. A line longer than `lineLimit` (as LineReader counts it) ends the file
// before it, and is never read whole; the chunk's `stop` says which of the two ended it, and,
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
    // or at a failure, and `ended` is then set.
    std::size_t readAt(char* into, std::size_t size, std::uint64_t at, bool& ended) const {
        int failure = 0;
        return readAt(into, size, at, ended, failure);
    }

private:
    // As above; `failure` gets the error number of a read that failed.
    std::size_t readAt(char* into, std::size_t size, std::uint64_t at, bool& ended,
                       int& failure) const;

    int file_;
    std::uint64_t start_;
    std::uint64_t next_;
    std::uint64_t size_;
    std::size_t chunkBytes_;
    std::size_t lineLimit_;
    mutable std::atomic<int> readError_{0};
};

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
struct ChunksEnd {
    ReadStop stop = ReadStop::None;
    int readError = 0;
};

template <typename Format>
ChunksEnd readChunks(ChunkSource& source, Format& format, std::int64_t firstLine,
                     const ChunkPlan& plan, std::size_t longestRecord);

// ---- How chunks are put together ----

namespace detail {

template <typename Format>
struct ChunkWork {
    Chunk chunk;
    typename Format::Rows rows;
};

template <typename Format>
class ChunkMerge {
public:
    ChunkMerge(Format& format, std::int64_t firstLine, std::size_t longestRecord)
        : format_(format), nextLine_(firstLine), longestRecord_(longestRecord) {}

    bool merge(ChunkWork<Format>& work) {
        Chunk& chunk = work.chunk;
        if (chunk.empty) {
            return true;
        }
        if (chunk.failure) {
            std::rethrow_exception(chunk.failure);
        }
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
                return !endsAt(chunk);
            }
            joined.swap(carry_);
            joined += text;
            text = joined;
            format_.clear(work.rows);
            format_.parse(text, work.rows);
            firstLine = carryLine_;
        }
        if (!format_.merge(work.rows, firstLine)) {
            return false;
        }
        nextLine_ = firstLine + work.rows.lines;
        if (work.rows.unfinished) {
            carry_.assign(text.substr(*work.rows.unfinished));
            carryLine_ = firstLine + work.rows.unfinishedLine - 1;
        }
        return !endsAt(chunk);  // whatever later chunks read lies past where the file ended
    }

    // Whether the file ends at `chunk`, noting why.
    bool endsAt(const Chunk& chunk) {
        if (chunk.last) {
            end_ = {chunk.stop, chunk.readError};
        }
        return chunk.last;
    }
    [[nodiscard]] ChunksEnd end() const { return end_; }

    void recycle(ChunkWork<Format>& work) noexcept {
        format_.clear(work.rows);
        work.chunk.text = {};
        work.chunk.toRead = false;
        work.chunk.last = false;
        work.chunk.empty = false;
        work.chunk.stop = ReadStop::None;
        work.chunk.readError = 0;
        work.chunk.failure = nullptr;
    }

    // After the last chunk: a record still open ran to the end of the file in its quotes
    // (unless an error in the rows before it ended the reading: then it is never looked at).
    void finish() {
        if (!carry_.empty()) {
            format_.recordUnclosed(carryLine_);
        }
    }

private:
    Format& format_;
    std::int64_t nextLine_;
    std::size_t longestRecord_;
    std::string carry_;  // a record that a chunk's end cut inside its quotes
    std::int64_t carryLine_ = 0;
    ChunksEnd end_;
};

}  // namespace detail

template <typename Format>
ChunksEnd readChunks(ChunkSource& source, Format& format, std::int64_t firstLine,
                     const ChunkPlan& plan, std::size_t longestRecord) {
    using Work = detail::ChunkWork<Format>;
    using Merge = detail::ChunkMerge<Format>;
    const unsigned workers = chunkWorkers(plan);
    Merge merger{format, firstLine, longestRecord};
    // One chunk a worker, one being cut, one merging: a worker ahead of the merge waits
    // instead of holding more.
    OrderedChunks<Work, Merge> merge{merger, std::size_t{workers} + 2};
    const auto readAndParse = [&](Work& work) noexcept {
        try {
            source.read(work.chunk);
            format.parse(work.chunk.text, work.rows);
        } catch (...) {
            work.chunk.failure = std::current_exception();  // the merge throws it, in order
        }
    };
    std::size_t index = 0;
    std::optional<TaskThreads> threads;  // none where one worker reads alone, on this thread
    if (workers > 1) {
        threads.emplace(workers);
    }
    for (;;) {
        auto work = merge.takeChunk();
        if (merge.stopped() || !source.take(work->chunk)) {
            work->chunk.empty = true;
            merge.handIn(index++, std::move(work));
            break;
        }
        if (!threads) {
            readAndParse(*work);
            merge.handIn(index++, std::move(work));
            continue;
        }
        // The merge owns it again once handed in; a task that could not be given (no memory)
        // never runs, and the chunk is freed here.
        Work* const taken = work.get();
        const std::size_t at = index++;
        threads->run([&merge, &readAndParse, taken, at] {
            readAndParse(*taken);
            merge.handIn(at, std::unique_ptr<Work>{taken});
        });
        static_cast<void>(work.release());
    }
    threads.reset();  // every chunk parsed and handed in
    merge.finish();
    merger.finish();
    return merger.end();
}

}  // namespace kelpwise
