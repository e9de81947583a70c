#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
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

}  // namespace kelpwise
