#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>

#include "common/task_threads.h"

namespace kelpwise {
namespace {

TEST(TaskThreads, RunsEveryTaskOnAtMostTheThreadsAllowedAndWaitsForThem) {
    std::atomic<int> done{0};
    std::mutex mutex;
    std::set<std::thread::id> threads;
    {
        TaskThreads pool{3};
        for (int i = 0; i < 200; ++i) {
            pool.run([&] {
                {
                    const std::lock_guard lock{mutex};
                    threads.insert(std::this_thread::get_id());
                }
                ++done;
            });
        }
    }  // waits for all 200
    EXPECT_EQ(done, 200);
    EXPECT_GE(threads.size(), 1U);
    EXPECT_LE(threads.size(), 3U);
    EXPECT_EQ(threads.count(std::this_thread::get_id()), 0U);
}

}  // namespace
}  // namespace kelpwise
