#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <string>
#include <thread>
#include <utility>

namespace kelpwise::testing {

// A named pipe made at `path` with a program at its other end that writes `content` to the
// first reader and closes, as `cat table.csv > p &` does. Every later reader is let in at once
// and finds the pipe ended: a reader that opens the pipe again gets nothing, and never waits
// for ever. The writer end is opened without blocking, so it opens only once there is a
// reader, and the writer never waits for one either: it looks again every millisecond until
// it is ended.
class PipeWriter {
public:
    PipeWriter(const std::string& path, std::string content)
        : path_(path), content_(std::move(content)) {
        made_ = ::mkfifo(path.c_str(), 0600) == 0;
        if (made_) {
            thread_ = std::thread{[this] { write(); }};
        }
    }
    PipeWriter(const PipeWriter&) = delete;
    PipeWriter& operator=(const PipeWriter&) = delete;
    ~PipeWriter() {
        ended_ = true;
        if (thread_.joinable()) {
            thread_.join();
        }
    }

    [[nodiscard]] bool made() const { return made_; }
    // How many times a reader was let in.
    [[nodiscard]] int readers() const { return readers_; }

private:
    void write() {
        bool written = false;
        while (!ended_) {
            const int descriptor = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (descriptor < 0) {  // no reader yet (ENXIO)
                ::poll(nullptr, 0, 1);
                continue;
            }
            ++readers_;
            if (!written) {
                for (std::size_t done = 0; done < content_.size() && !ended_;) {
                    const ssize_t put =
                        ::write(descriptor, content_.data() + done, content_.size() - done);
                    if (put > 0) {
                        done += static_cast<std::size_t>(put);
                    } else if (put < 0 && errno == EAGAIN) {  // full: the reader takes it
                        pollfd room{descriptor, POLLOUT, 0};
                        ::poll(&room, 1, 1);
                    } else {
                        break;
                    }
                }
                written = true;
            }
            ::close(descriptor);
            // A reader that stays sees the end; wait for it to go before letting one in again.
            while (!ended_ && readerStays()) {
                ::poll(nullptr, 0, 1);
            }
        }
    }

    // Whether a reader still holds the pipe: a writer end opens only while one does.
    [[nodiscard]] bool readerStays() const {
        const int probe = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (probe < 0) {
            return false;
        }
        ::close(probe);
        return true;
    }

    std::string path_;
    std::string content_;
    bool made_ = false;
    std::atomic<bool> ended_{false};
    std::atomic<int> readers_{0};
    std::thread thread_;
};

}  // namespace kelpwise::testing
