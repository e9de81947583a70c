#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "common/ordered_chunks.h"
#include "common/task_threads.h"

namespace kelpwise {
namespace {

struct NumberRun {
    int number = -1;
    bool used = false;  // set by a fill, cleared by recycle
};

// Records the order of its merges; stops after `stopAfter`, throws at `throwAt`.
struct RecordingMerge {
    std::vector<int> merged;
    std::optional<int> stopAfter;
    std::optional<int> throwAt;
    int recycled = 0;

    bool merge(NumberRun& run) {
        if (!run.used) {
            throw std::logic_error{"a run merged twice or never filled"};
        }
        if (throwAt == run.number) {
            throw std::runtime_error{"merge failed"};
        }
        merged.push_back(run.number);
        return stopAfter != run.number;
    }
    void recycle(NumberRun& run) noexcept {
        run.used = false;
        ++recycled;
    }
};

using Runs = OrderedChunks<NumberRun, RecordingMerge>;

// Runs 0..count-1 are taken in order and handed in by `threads` threads in whatever order
// they finish; every odd run is held back until the next is given out, so that it comes in
// after it.
void readRuns(Runs& runs, int count, unsigned threads) {
    TaskThreads pool{threads};
    std::unique_ptr<NumberRun> last;
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<NumberRun> run = runs.takeChunk();
        EXPECT_FALSE(run->used) << i;  // each comes back cleared
        run->number = i;
        run->used = true;
        if (i % 2 == 1 && i + 1 < count) {
            last = std::move(run);
            continue;
        }
        NumberRun* const given = run.release();
        pool.run([&runs, given, i] {
            runs.handIn(static_cast<std::size_t>(i), std::unique_ptr<NumberRun>{given});
        });
        if (last) {
            runs.handIn(static_cast<std::size_t>(i - 1), std::move(last));
        }
    }
}

TEST(OrderedChunks, MergesInTheOrderTakenWhateverTheOrderHandedIn) {
    for (const unsigned threads : {1U, 4U}) {
        RecordingMerge merger;
        Runs runs{merger, 3};  // fewer slots than runs: taking waits for merges
        readRuns(runs, 200, threads);
        runs.finish();
        ASSERT_EQ(merger.merged.size(), 200U) << threads;
        for (int i = 0; i < 200; ++i) {
            EXPECT_EQ(merger.merged[static_cast<std::size_t>(i)], i) << threads;
        }
        EXPECT_EQ(merger.recycled, 200);
    }
}

TEST(OrderedChunks, NothingAfterAStopOrAFailureIsMerged) {
    struct Case {
        std::optional<int> stopAfter;
        std::optional<int> throwAt;
        std::size_t merged;
    };
    for (const Case& c : {Case{5, std::nullopt, 6}, Case{std::nullopt, 7, 7}, Case{0, 3, 1}}) {
        RecordingMerge merger;
        merger.stopAfter = c.stopAfter;
        merger.throwAt = c.throwAt;
        Runs runs{merger, 4};
        readRuns(runs, 40, 3);
        EXPECT_TRUE(runs.stopped());
        if (c.throwAt && (!c.stopAfter || *c.stopAfter > *c.throwAt)) {
            EXPECT_THROW(runs.finish(), std::runtime_error);
        } else {
            EXPECT_NO_THROW(runs.finish());
        }
        ASSERT_EQ(merger.merged.size(), c.merged);
        for (std::size_t i = 0; i < c.merged; ++i) {
            EXPECT_EQ(merger.merged[i], static_cast<int>(i));
        }
        EXPECT_EQ(merger.recycled, 40);  // every run comes back, merged or not
    }
}

}  // namespace
}  // namespace kelpwise
