#pragma once

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace kelpwise {

// The processors this process may run on: fewer than the machine has under a CPU affinity
// mask (taskset, a container's cpuset); at least 1.
[[nodiscard]] unsigned usableProcessors();

// A pool of up to `most` worker threads that run the tasks given in FIFO order. A worker is
// started only when a task finds none idle, so a few tasks start few threads. Destruction
// waits for every task queued. Tasks must not throw.
class TaskThreads {
public:
    explicit TaskThreads(unsigned most) : most_(most) {}
    TaskThreads(const TaskThreads&) = delete;
    TaskThreads& operator=(const TaskThreads&) = delete;
    ~TaskThreads();

    // Runs `task` on one of the threads; where no thread can be had at all, here and now.
    void run(std::function<void()> task);

private:
    void work();

    const unsigned most_;
    std::mutex mutex_;
    std::condition_variable given_;
    std::deque<std::function<void()>> tasks_;
    std::size_t free_ = 0;  // threads waiting for a task
    bool closing_ = false;
    std::vector<std::thread> threads_;
};

// Runs `each(i)` for every i below `count` on `threads` threads, the calling one among them:
// each takes the next stretch of `stretch` indices in turn, so one slow index holds up no
// other. The first exception is thrown here once every thread has ended; after it no thread
// takes another stretch.
template <typename Each>
void forEachInStretches(std::size_t count, unsigned threads, std::size_t stretch,
                        const Each& each) {
    stretch = std::max<std::size_t>(stretch, 1);
    std::atomic<std::size_t> next{0};
    std::mutex failing;
    std::exception_ptr failure;
    const auto work = [&]() noexcept {
        try {
            for (std::size_t from = next.fetch_add(stretch); from < count;
                 from = next.fetch_add(stretch)) {
                for (std::size_t i = from; i < std::min(count, from + stretch); ++i) {
                    each(i);
                }
            }
        } catch (...) {
            const std::lock_guard lock{failing};
            if (!failure) {
                failure = std::current_exception();
            }
            next = count;  // no stretch is left to take
        }
    };
    {
        std::vector<std::jthread> helpers;
        for (unsigned t = 1; t < threads; ++t) {
            try {
                helpers.emplace_back(work);
            } catch (const std::system_error&) {
                break;  // no more threads to be had: those there are share the rest
            }
        }
        work();
    }  // every thread has ended
    if (failure) {
        std::rethrow_exception(failure);
    }
}

}  // namespace kelpwise
