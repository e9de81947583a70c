#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace kelpwise {

// The chunks of a file read by several workers: hands out chunks to fill, at most `limit` in
// flight at a time, takes them back parsed in any order from any thread, and merges them in
// the order they were handed out. The worker that returns the next chunk in order does the
// merge, so merging is spread over the workers too.
//
// `Merger` has `bool merge(Chunk&)`, which is only ever running on one thread at a time and
// returns false (or throws) when nothing after this chunk counts, and
// `void recycle(Chunk&) noexcept`, which clears a merged chunk for its next use.
template <typename Chunk, typename Merger>
class OrderedChunks {
public:
    using ChunkPointer = std::unique_ptr<Chunk>;

    OrderedChunks(Merger& merger, std::size_t limit)
        : merger_(merger), limit_(limit), waiting_(limit) {
        spare_.reserve(limit);  // handing in never allocates: it cannot fail
    }

    // A cleared chunk to fill, once fewer than the limit are out: they are numbered 0, 1, 2, ...
    // in the order they are taken, and every one must be handed in.
    ChunkPointer takeChunk() {
        std::unique_lock lock{mutex_};
        changed_.wait(lock, [&] { return out_ < limit_; });
        ChunkPointer chunk;
        if (spare_.empty()) {
            chunk = std::make_unique<Chunk>();
        } else {
            chunk = std::move(spare_.back());
            spare_.pop_back();
        }
        ++out_;  // only once it exists: a chunk that could not be made is never waited for
        return chunk;
    }

    // Chunk `index`, checked. Merges it, and every chunk after it that is waiting, when it is the
    // next in order and no other thread is merging.
    void handIn(std::size_t index, ChunkPointer chunk) noexcept {
        std::unique_lock lock{mutex_};
        // The chunks out are numbered next_ to next_ + out_ - 1, fewer than the limit: each
        // has a slot of its own.
        waiting_[index % limit_] = std::move(chunk);
        if (merging_) {
            return;  // the thread that is merging takes it
        }
        merging_ = true;
        while (ChunkPointer merged = std::move(waiting_[next_ % limit_])) {
            ++next_;
            lock.unlock();
            if (!stopped_) {
                mergeOne(*merged);
            }
            merger_.recycle(*merged);
            lock.lock();
            spare_.push_back(std::move(merged));
            --out_;
            changed_.notify_all();
        }
        merging_ = false;
    }

    // Whether a merge has ended the reading: later chunks are not needed.
    [[nodiscard]] bool stopped() const { return stopped_; }

    // Waits until every chunk is merged; then throws what a merge threw.
    void finish() {
        std::unique_lock lock{mutex_};
        changed_.wait(lock, [&] { return out_ == 0; });
        if (failure_) {
            std::rethrow_exception(failure_);
        }
    }

private:
    void mergeOne(Chunk& chunk) noexcept {
        try {
            if (!merger_.merge(chunk)) {
                stopped_ = true;
            }
        } catch (...) {
            failure_ = std::current_exception();
            stopped_ = true;
        }
    }

    Merger& merger_;
    const std::size_t limit_;
    std::exception_ptr failure_;  // touched only by the thread merging, then by finish

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<ChunkPointer> waiting_;  // handed in out of order, chunk i in slot i % limit_
    std::vector<ChunkPointer> spare_;
    std::size_t next_ = 0;  // the chunk to merge next
    std::size_t out_ = 0;   // chunks taken and not yet merged
    bool merging_ = false;
    std::atomic<bool> stopped_ = false;
};

}  // namespace kelpwise
