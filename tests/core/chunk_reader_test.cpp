/*
 * Runs readChunks with a format built to disturb it and checks which chunks are merged, in what
 * order, and which exception comes out. NumberFormat gets one numbered line per chunk: parse reads
 * the number and may block or throw, and merge logs what the tests then compare with the file's
 * order. The two share parsed_ and released_ under one mutex. A parse held back sleeps on the
 * condition variable until its successor is parsed or released_ says that merging is over.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "table/chunk_reader.h"

namespace kelpwise {
namespace {

struct NumberRows {
    std::int64_t lines = 0;
    std::optional<std::size_t> unfinished;  // never: the numbers hold no quotes
    std::int64_t unfinishedLine = 0;
    int number = -1;
};

// Chunks of one line each, its number: records the order of the merges; stops after
// `stopAfter`, its merge throws at `mergeThrowsAt` and its parse at `parseThrowsAt`. With
// `holdBack`, the parse of each even chunk waits for the chunk after it, so that the two are
// handed in out of order.
class NumberFormat {
public:
    using Rows = NumberRows;

    std::optional<int> stopAfter;
    std::optional<int> mergeThrowsAt;
    std::optional<int> parseThrowsAt;
    bool holdBack = false;
    std::vector<int> merged;
    std::vector<std::int64_t> firstLines;
    mutable std::atomic<int> uncleared{0};  // parses given rows that were not cleared

    void parse(std::string_view text, Rows& rows) const {
        if (rows.number != -1 || rows.lines != 0) {
            ++uncleared;
        }
        // stoi stops at the first character that is no digit, so a line end left on the chunk does
        // no harm.
        const int number = std::stoi(std::string{text});
        rows.number = number;
        rows.lines = 1;
        std::unique_lock lock{mutex_};
        // Entered before the wait and the throw, so that a chunk held back for this one wakes even
        // if this parse fails: with parseThrowsAt 11, chunk 10 still gets merged.
        parsed_.insert(number);
        released_ = released_ || parseThrowsAt == number;  // nothing after it is merged
        changed_.notify_all();
        if (holdBack && number % 2 == 0) {
            // An even chunk waits for an odd one, which never waits, so two parses cannot block
            // each other. The highest number must therefore be odd: 199 frees 198, but with 199
            // lines chunk 198 could wait forever.
            changed_.wait(lock, [&] { return released_ || parsed_.contains(number + 1); });
        }
        if (parseThrowsAt == number) {
            throw std::runtime_error{"parse failed"};
        }
    }
    void clear(Rows& rows) const { rows = {}; }
    std::optional<std::size_t> endOfOpenRecord(std::string_view /*text*/) const { return 0; }
    bool merge(Rows& rows, std::int64_t firstLine) {
        // An empty optional differs from every int, so without stopAfter the merge asks to go on
        // each time.
        const bool goOn = stopAfter != rows.number;
        if (!goOn || mergeThrowsAt == rows.number) {
            const std::lock_guard lock{mutex_};
            released_ = true;  // the chunks held back are never merged
            changed_.notify_all();
        }
        if (mergeThrowsAt == rows.number) {
            throw std::runtime_error{"merge failed"};
        }
        // A chunk at mergeThrowsAt never gets here, one at stopAfter does. The two vectors are
        // filled outside the lock, so calls of merge must not overlap.
        merged.push_back(rows.number);
        firstLines.push_back(firstLine);
        return goOn;
    }
    void recordTooLong(std::int64_t /*line*/) { ADD_FAILURE() << "no record is too long"; }
    void recordUnclosed(std::int64_t /*line*/) { ADD_FAILURE() << "no record is left open"; }

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    mutable std::set<int> parsed_;
    mutable bool released_ = false;
};

std::string numberLines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += std::to_string(i) + "\n";
    }
    return text;
}

TEST(ReadChunks, MergesInFileOrderWhateverTheOrderParsed) {
    const std::string text = numberLines(200);
    for (const unsigned workers : {1U, 2U, 4U}) {
        NumberFormat format;
        // A lone worker that waits in parse for chunk 1 cannot parse it as well.
        format.holdBack = workers > 1;
        TextChunks chunks{text, 1};  // a chunk a line
        readChunks(chunks, format, 10, {0, workers}, 100);
        ASSERT_EQ(format.merged.size(), 200U) << workers;
        for (int i = 0; i < 200; ++i) {
            EXPECT_EQ(format.merged[static_cast<std::size_t>(i)], i) << workers;
            EXPECT_EQ(format.firstLines[static_cast<std::size_t>(i)], 10 + i) << workers;
        }
        EXPECT_EQ(format.uncleared, 0) << workers;  // each chunk comes back cleared
    }
}

TEST(ReadChunks, NothingAfterAStopOrAFailureIsMergedAndTheEarliestFailureIsThrown) {
    struct Case {
        std::optional<int> stopAfter;
        std::optional<int> mergeThrowsAt;
        std::optional<int> parseThrowsAt;
        int merged;
        std::string thrown;
    };
    const std::string text = numberLines(40);
    // Stopping after 5 merges 0 to 5, six chunks; a throw at 7 leaves 0 to 6, seven. Where a stop
    // comes before a failure, as in {0, 3}, nothing is thrown.
    for (const Case& c : {Case{5, {}, {}, 6, ""}, Case{{}, 7, {}, 7, "merge failed"},
                          Case{0, 3, {}, 1, ""}, Case{{}, {}, 8, 8, "parse failed"},
                          Case{{}, {}, 11, 11, "parse failed"}, Case{4, {}, 9, 5, ""},
                          Case{{}, 6, 9, 6, "merge failed"}, Case{{}, 9, 4, 4, "parse failed"}}) {
        for (const unsigned workers : {1U, 3U}) {
            SCOPED_TRACE(testing::Message() << "merged " << c.merged << ", workers " << workers);
            NumberFormat format;
            format.stopAfter = c.stopAfter;
            format.mergeThrowsAt = c.mergeThrowsAt;
            format.parseThrowsAt = c.parseThrowsAt;
            format.holdBack = workers > 1;
            TextChunks chunks{text, 1};
            std::string thrown;
            try {
                readChunks(chunks, format, 1, {0, workers}, 100);
            } catch (const std::runtime_error& failure) {
                thrown = failure.what();
            }
            EXPECT_EQ(thrown, c.thrown);
            ASSERT_EQ(format.merged.size(), static_cast<std::size_t>(c.merged));
            for (int i = 0; i < c.merged; ++i) {
                EXPECT_EQ(format.merged[static_cast<std::size_t>(i)], i);
            }
        }
    }
}

}  // namespace
}  // namespace kelpwise
