#include "table/chunk_reader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

#include "common/task_threads.h"

namespace kelpwise {

unsigned chunkWorkers(const ChunkPlan& plan) {
    constexpr unsigned kMostWorkers = 16;
    return plan.threads != 0 ? plan.threads : std::clamp(usableProcessors(), 1U, kMostWorkers);
}

std::size_t chunkBytesOf(const ChunkPlan& plan) {
    constexpr std::size_t kShared = std::size_t{1} << 20;
    constexpr std::size_t kAlone = std::size_t{4} << 20;
    if (plan.chunkBytes != 0) {
        return plan.chunkBytes;
    }
    return chunkWorkers(plan) == 1 ? kAlone : kShared;
}

void Chunk::reserve(std::size_t size, std::size_t kept) {
    if (size > capacity) {
        // Not cleared: every byte of it is read into before it is looked at.
        std::unique_ptr<char[]> larger = std::make_unique_for_overwrite<char[]>(size);
        std::copy_n(buffer.get(), kept, larger.get());
        buffer = std::move(larger);
        capacity = size;
    }
}

bool TextChunks::take(Chunk& chunk) {
    if (rest_.empty()) {
        return false;
    }
    // The first line end at or after chunkBytes, or the end of the text.
    const std::size_t lineEnd = rest_.find('\n', chunkBytes_ - 1);
    const std::size_t end = lineEnd != std::string_view::npos ? lineEnd + 1 : rest_.size();
    chunk.text = rest_.substr(0, end);
    rest_.remove_prefix(end);
    return true;
}

bool FileChunks::take(Chunk& chunk) {
    if (next_ >= size_) {
        return false;
    }
    chunk.from = next_;
    chunk.to = size_ - next_ > chunkBytes_ ? next_ + chunkBytes_ : size_;
    next_ = chunk.to;
    return true;
}

std::size_t FileChunks::readAt(char* into, std::size_t size, std::uint64_t at, bool& ended,
                               int* failure) const {
    // Nothing past the size the file had when it was opened: what is appended is not read.
    if (at >= size_ || size_ - at <= size) {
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
                const int error = errno;
                int none = 0;
                readError_.compare_exchange_strong(none, error);
                if (failure != nullptr) {
                    *failure = error;
                }
            }
            ended = true;  // the file is shorter than it was, or a read failed: it ends here
            break;
        }
    }
    return got;
}

void FileChunks::read(Chunk& chunk) {
    // From the byte before the stretch, so that a line that begins right at the stretch is
    // seen to begin there; the first stretch begins where a line does.
    const std::uint64_t start = chunk.from == 0 ? 0 : chunk.from - 1;
    const std::size_t stretch = static_cast<std::size_t>(chunk.to - start);
    constexpr std::size_t kFirstMore = 4096;
    std::size_t more = kFirstMore;
    bool ended = false;
    int failure = 0;
    chunk.reserve(stretch + more, 0);
    std::size_t used = readAt(chunk.buffer.get(), stretch, start, ended, &failure);
    const auto bytes = [&] { return std::string_view{chunk.buffer.get(), used}; };
    // The text is [begin, end) of what was read; the file ends after it at a stop, or where
    // the reading met the end of the file right after it.
    const auto finish = [&](std::size_t begin, std::size_t end, ReadStop stop) {
        // Zeros after what was read, for scans that read whole words past a line's end.
        chunk.reserve(used + LineReader::kPadding, used);
        std::fill_n(chunk.buffer.get() + used, LineReader::kPadding, '\0');
        chunk.text = bytes().substr(begin, end - begin);
        if (stop != ReadStop::None || (ended && end == used)) {
            chunk.end = ChunksEnd{stop, stop == ReadStop::ReadError ? failure : 0};
        }
    };
    // Up to the stretch's last byte, where the last line that begins in it may still begin.
    const std::string_view inStretch = bytes().substr(0, stretch - 1);
    // The first line of the chunk begins after a line end in there.
    std::size_t begin = std::min<std::size_t>(chunk.from - start, used);
    if (chunk.from != start_) {
        begin = inStretch.find('\n');
        if (begin == std::string_view::npos) {
            // The stretch lies in a line that began before it.
            finish(used, used, failure != 0 ? ReadStop::ReadError : ReadStop::None);
            return;
        }
        ++begin;
    }
    // Where the last line that begins in the stretch begins: the one line that may run on past
    // it, to the first line end from the stretch's last byte.
    const std::size_t lastEnd = inStretch.substr(begin).rfind('\n');
    const std::size_t last = lastEnd == std::string_view::npos ? begin : begin + lastEnd + 1;
    const auto tooLong = [&](std::size_t end) {
        std::string_view line = bytes().substr(last, end - last);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);  // a CR before the line end, or at the very end, is dropped
        }
        return line.size() > lineLimit_;
    };
    for (std::size_t from = std::max(begin, stretch - 1);;) {
        const std::size_t lineEnd = bytes().find('\n', from);
        if (lineEnd != std::string_view::npos) {
            const bool longLast = tooLong(lineEnd);
            finish(begin, longLast ? last : lineEnd + 1,
                   longLast ? ReadStop::LineTooLong : ReadStop::None);
            return;
        }
        // A CR may still follow the limit's last character.
        if (used - last > lineLimit_ && used - last - lineLimit_ > 1) {
            finish(begin, last, ReadStop::LineTooLong);
            return;
        }
        if (ended) {
            // A line cut off by a failed read is no line.
            const ReadStop stop = failure != 0    ? ReadStop::ReadError
                                  : tooLong(used) ? ReadStop::LineTooLong
                                                  : ReadStop::None;
            finish(begin, stop == ReadStop::None ? used : last, stop);
            return;
        }
        from = used;
        if (chunk.capacity < used + more) {
            chunk.reserve(std::max(used + more, chunk.capacity + chunk.capacity / 2), used);
        }
        used += readAt(chunk.buffer.get() + used, more, start + used, ended, &failure);
        more = std::min(2 * more, std::max(chunkBytes_, kFirstMore));
    }
}

}  // namespace kelpwise
