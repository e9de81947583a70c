/*
 * Checks two ways of spreading work over threads: a pool that is handed single tasks and a loop
 * over a range of indexes. Runs are counted in atomics, so a lost or repeated call shows as a
 * wrong count, and the counts are read only once the pool or the loop has finished.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "common/task_threads.h"

namespace kelpwise {
namespace {

TEST(TaskThreads, RunsEveryTaskOnAtMostTheThreadsAllowedAndWaitsForThem) {
    std::atomic<int> done{0};
    std::mutex mutex;
    std::set<std::thread::id> threads;
    {
        // The pool lives in a scope of its own so that its end comes before the checks: the tasks
        // refer to the counter, the mutex and the set outside it.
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

TEST(ForEachInStretches, RunsEveryIndexOnceAndThrowsTheFirstFailure) {
    for (const unsigned threads : {1U, 4U}) {
        for (const std::size_t stretch : {std::size_t{1}, std::size_t{7}}) {
            std::vector<std::atomic<int>> runs(1000);
            forEachInStretches(runs.size(), threads, stretch, [&](std::size_t i) { ++runs[i]; });
            for (std::size_t i = 0; i < runs.size(); ++i) {
                EXPECT_EQ(runs[i], 1) << i << ", " << threads << " threads, " << stretch;
            }
        }
    }
    for (const unsigned threads : {1U, 4U}) {
        std::vector<std::atomic<int>> runs(1000);
        EXPECT_THROW(forEachInStretches(runs.size(), threads, 1,
                                        [&](std::size_t i) {
                                            // The count goes up before the throw, so the failing
                                            // index counts as run too, which the checks below
                                            // expect of index 300.
                                            if (++runs[i] == 1 && i == 300) {
                                                throw std::runtime_error{"index failed"};
                                            }
                                        }),
                     std::runtime_error);
        for (std::size_t i = 0; i < runs.size(); ++i) {
            // On one thread everything before the failure is run and nothing after it; on
            // any, nothing twice.
            if (threads == 1) {
                EXPECT_EQ(runs[i], i <= 300 ? 1 : 0) << i;
            } else {
                EXPECT_LE(runs[i], 1) << i;
            }
        }
        EXPECT_EQ(runs[300], 1);
    }
}

}  // namespace
}  // namespace kelpwise
