#include "common/task_threads.h"

#include <sched.h>

#include <utility>

namespace kelpwise {

unsigned usableProcessors() {
    // Once: the mask is set when the process starts, and asking costs a system call.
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

void TaskThreads::run(std::function<void()> task) {
    std::unique_lock lock{mutex_};
    if (idle_ == 0 && threads_.size() < most_) {
        try {
            threads_.emplace_back([this](const std::stop_token& stop) { work(stop); });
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

void TaskThreads::work(const std::stop_token& stop) {
    std::unique_lock lock{mutex_};
    for (;;) {
        ++idle_;
        const bool given = given_.wait(lock, stop, [this] { return !tasks_.empty(); });
        --idle_;
        if (!given) {
            return;  // told to stop, and nothing left
        }
        std::function<void()> task = std::move(tasks_.front());
        tasks_.pop_front();
        lock.unlock();
        task();
        lock.lock();
    }
}

}  // namespace kelpwise
