#include "common/task_threads.h"

#include <sched.h>

#include <system_error>
#include <utility>

namespace kelpwise {

unsigned usableProcessors() {
    // Once: the mask the process starts under (one changed later, by taskset -p, is not
    // followed), as asking costs a system call each time.
    static const unsigned usable = [] {
#if defined(__linux__)
        cpu_set_t set;
        if (sched_getaffinity(0, sizeof set, &set) == 0) {
            return std::max(static_cast<unsigned>(CPU_COUNT(&set)), 1U);
        }
#endif
        return std::max(std::thread::hardware_concurrency(), 1U);
    }();
    return usable;
}

TaskThreads::~TaskThreads() {
    {
        const std::lock_guard lock{mutex_};
        closing_ = true;
    }
    given_.notify_all();
    for (std::thread& thread : threads_) {
        thread.join();
    }
}

void TaskThreads::run(std::function<void()> task) {
    std::unique_lock lock{mutex_};
    if (free_ == 0 && threads_.size() < most_) {
        try {
            threads_.emplace_back([this] { work(); });
        } catch (const std::system_error&) {
            if (threads_.empty()) {
                lock.unlock();
                task();  // no thread to be had
                return;
            }
            // the threads there are take it in turn
        }
    }
    tasks_.push_back(std::move(task));
    lock.unlock();
    given_.notify_one();
}

void TaskThreads::work() {
    std::unique_lock lock{mutex_};
    for (;;) {
        ++free_;
        given_.wait(lock, [this] { return closing_ || !tasks_.empty(); });
        --free_;
        if (tasks_.empty()) {
            return;  // closing, and nothing left
        }
        std::function<void()> task = std::move(tasks_.front());
        tasks_.pop_front();
        lock.unlock();
        task();
        lock.lock();
    }
}

}  // namespace kelpwise
